/*
 * Plays parsed steps against the running game, one fixed-length frame at a time. Run hands each
 * step to RunStep, whose returned string is empty on success and otherwise the message that ends
 * the run. Input steps push SDL events and then call Frame, which pumps them into the engine,
 * steps it, draws and presents. Two fields shared by the methods cut a run short: _quit, which the
 * loops test between frames, and _signal, which stops further frames once a termination signal is
 * seen.
 */
#include "backend-sdl/ScriptRunner.h"

#include <cmath>
#include <cstdio>

#include "backend-sdl/KeyNames.h"
#include "backend-sdl/Termination.h"
#include "core/save/RecordEdit.h"
#include "core/save/SaveGame.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::Sdl {
namespace {

// Rounds to the nearest frame: at 1/60 s a frame, 0.25 s is 15 frames, and anything under half a
// frame is 0. The parser's limit of one day keeps the count near 5.2 million, well inside an int.
int FramesIn(float seconds) {
    return static_cast<int>(std::lround(seconds / ScriptRunner::kFrame));
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

// The platform and harness are held by reference and the store by plain pointer, so whatever is
// passed in must outlive the runner. A null store is accepted and makes the record steps fail.
ScriptRunner::ScriptRunner(Platform& platform, Engine::Harness& harness, Save::SaveGame* store,
                           std::string scriptName, std::filesystem::path screenshotsDir)
    : _platform(platform),
      _harness(harness),
      _store(store),
      _name(std::move(scriptName)),
      _screenshots(std::move(screenshotsDir)) {}

int ScriptRunner::Run(const ParsedScript& script) {
    // Records set before anything else are in place before the first frame, when the splash
    // decides where a start goes (a player who has done the tutorial goes to the menu).
    bool started = false;
    for (const ScriptStep& step : script.Steps) {
        // The first frame waits for the first step that is not a record step, so in a script of
        // `set`, `set`, `tap` both records are in place before it runs. A record step after that
        // point starts no frame of its own.
        if (!started && step.Kind != StepKind::SetRecord && step.Kind != StepKind::ExpectRecord) {
            Frame();
            started = true;
        }
        // The frame just above may already have caught a signal, in which case the step is
        // skipped.
        const std::string failure = _signal == 0 ? RunStep(step) : std::string();
        // A run cut short has not passed, whatever its step made of the frames it got.
        if (_signal != 0 || (_signal = TerminationSignal()) != 0) {
            std::fprintf(stderr, "%s:%d: terminated by %s; the game saved and stopped\n",
                         _name.c_str(), step.Line, SignalName(_signal));
            return TerminatedStatus(_signal);
        }
        // Failure is judged before _quit. If the window is closed during a wait whose condition
        // does not come true, the run ends with 1 and not 0.
        if (!failure.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", _name.c_str(), step.Line, failure.c_str());
            return 1;
        }
        if (_quit) {
            break;
        }
    }
    // A script that is empty or holds only record steps still gets one frame.
    if (!started) {
        Frame();
    }
    return 0;
}

void ScriptRunner::Frame() {
    // Every long step runs frame by frame, so this is where a termination is noticed.
    if (_signal != 0 || (_signal = TerminationSignal()) != 0) {
        _quit = true;
        return;
    }
    Engine::Engine& engine = _harness.GetEngine();
    // Pumping comes before the engine step, so events a script step has just pushed act in this
    // same frame. A quit event does not cut the frame short; it is still stepped and drawn.
    _platform.Pump(engine.GetInput(), [&](AppEvent e) {
        if (e == AppEvent::Quit) {
            _quit = true;
        } else {
            engine.SetApplicationPaused(e == AppEvent::Pause);
        }
    });
    engine.Step(kFrame);
    // Keeps a quit already noticed while pumping; the engine's answer can only add to it.
    _quit = _quit || engine.QuitRequested();
    _platform.Draw(engine.GetWorld());
    _platform.Present();
}

void ScriptRunner::Frames(float seconds) {
    // Stops early on _quit, so a long wait ends with the frame in which the window closes. A wait
    // of 0 runs no frame.
    for (int i = FramesIn(seconds); i > 0 && !_quit; --i) {
        Frame();
    }
}

void ScriptRunner::PushMouse(Uint32 type, Engine::Vec2 canvasPoint) {
    // Scripts speak in canvas units while SDL's mouse events carry whole window pixels, hence the
    // conversion and the rounding.
    const Engine::Vec2 at = _platform.WindowBox().ToScreen(canvasPoint);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(std::lround(at.x));
        e.motion.y = static_cast<Sint32>(std::lround(at.y));
        // The motion says the left button is held, because Drag is the only caller that sends one.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(at.x));
        e.button.y = static_cast<Sint32>(std::lround(at.y));
    }
    // SDL copies the event into its queue, so the local may go out of scope. Nothing reaches the
    // game until the next Frame pumps the queue.
    SDL_PushEvent(&e);
}

std::string ScriptRunner::Tap(Engine::Vec2 point) {
    // Press and release go into separate frames, so the engine is stepped once with the button
    // down before it comes up.
    PushMouse(SDL_MOUSEBUTTONDOWN, point);
    Frame();
    PushMouse(SDL_MOUSEBUTTONUP, point);
    Frame();
    return {};
}

std::string ScriptRunner::Drag(const ScriptStep& step) {
    const Engine::GameObject* object = _harness.Find(step.Target);
    const auto* rect = object != nullptr ? object->GetComponent<UI::RectTransform>() : nullptr;
    if (rect == nullptr || !_harness.IsVisible(step.Target)) {
        return "nothing visible to drag at " + step.Target;
    }
    // The start point is read once. A widget that follows the pointer moves its own rectangle, and
    // reading it again would add that movement to the path.
    const Engine::Vec2 from = rect->CanvasRect().Center();
    PushMouse(SDL_MOUSEBUTTONDOWN, from);
    Frame();
    // At least one step, so that a very short drag still moves and the division below has a
    // non-zero divisor.
    const int n = std::max(1, FramesIn(step.Seconds));
    for (int i = 1; i <= n && !_quit; ++i) {
        // Each position is a fraction of the full offset and not a running sum, so rounding errors
        // do not pile up. With DX 150 and 0.25 s, n is 15 and the pointer moves 10 units a frame,
        // ending exactly at 150.
        PushMouse(SDL_MOUSEMOTION,
                  from + step.Point * (static_cast<float>(i) / static_cast<float>(n)));
        Frame();
    }
    PushMouse(SDL_MOUSEBUTTONUP, from + step.Point);
    Frame();
    return {};
}

void ScriptRunner::Key(Engine::KeyCode key) {
    // Down and up take a frame each. If the run is ending after the first, the release is not
    // sent.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        if (_quit) {
            return;
        }
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SdlKeyOf(key);
        SDL_PushEvent(&e);
        Frame();
    }
}

void ScriptRunner::Type(const std::string& text) {
    // The text goes in as the platform's text input would compose it, one character a frame
    // (whole UTF-8 sequences), with key presses for the characters that have a key.
    size_t i = 0;
    while (i < text.size() && !_quit) {
        size_t n = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so n grows to cover the whole
        // character: 1 for `a`, 2 for `é`.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
            ++n;
        }
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // Leaves the last byte of the event's buffer at the zero it was initialised with, since
        // string::copy adds no terminator.
        const size_t copy = std::min(n, sizeof(e.text.text) - 1);
        text.copy(e.text.text, copy, i);
        SDL_PushEvent(&e);
        // The text event is already queued, so it arrives in the same frame as the key press. Such
        // a character takes two frames, one for the press and one for the release, and others take
        // one.
        if (const auto key = n == 1 ? KeyForCharacter(text[i]) : std::nullopt) {
            Key(*key);
        } else {
            Frame();
        }
        i += n;
    }
}

std::string ScriptRunner::Screenshot(const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(_screenshots, ec);
    // Draws again without stepping or presenting, so the picture shows the world as it stands now
    // and taking it costs no game time. An error from creating the directory is not looked at; the
    // result of saving decides the step.
    _platform.Draw(_harness.GetWorld());
    std::string error;
    if (!_platform.SaveScreenshot(_screenshots / name, error)) {
        return "screenshot " + (_screenshots / name).string() + " failed: " + error;
    }
    return {};
}

std::string ScriptRunner::WaitUntil(const std::function<bool()>& done, float timeout,
                                    const std::function<std::string()>& what) {
    // The condition is tested before each frame, so one that already holds costs no time. A 10 s
    // timeout allows 600 frames.
    for (int i = FramesIn(timeout); i > 0 && !_quit; --i) {
        if (done()) {
            return {};
        }
        Frame();
    }
    // One last test covers the result of the final frame. The message is built only now, so it
    // describes the state at the end of the wait.
    return done() ? std::string() : what();
}

std::string ScriptRunner::RunStep(const ScriptStep& step) {
    // Target also carries scene names, file names and record members, so `path` is a widget path
    // only for some kinds.
    const std::string& path = step.Target;
    switch (step.Kind) {
        case StepKind::Press:
            return PressAt(path);
        case StepKind::Tap:
            return TapOn(path);
        case StepKind::TapAt:
            return Tap(step.Point);
        case StepKind::Drag:
            return Drag(step);
        case StepKind::Key:
            Key(step.Key);
            return {};
        case StepKind::Type:
            Type(step.Text);
            return {};
        case StepKind::Wait:
            Frames(step.Seconds);
            return {};
        case StepKind::Screenshot:
            return Screenshot(path);
        case StepKind::ExpectText:
            return ExpectText(step);
        case StepKind::ExpectVisible:
            return ExpectVisible(path);
        case StepKind::ExpectHidden:
            // There is no separate test that the object exists, so the result rests on IsVisible
            // alone.
            return !_harness.IsVisible(path) ? std::string() : path + " is visible";
        case StepKind::ExpectScene:
            return ExpectScene(path);
        case StepKind::WaitUntilScene:
            return WaitUntilScene(step);
        case StepKind::WaitUntilVisible:
            return WaitUntil([&] { return _harness.IsVisible(path); }, step.Seconds,
                             [&] { return path + " did not show in time"; });
        case StepKind::SetNow:
            // Neither clock step calls Frame, so the engine is next stepped by whichever later
            // step runs one.
            _harness.SetNow(step.WallSeconds);
            return {};
        case StepKind::AdvanceNow:
            _harness.AdvanceNow(step.WallSeconds);
            return {};
        case StepKind::LoadScene:
            return LoadScene(path);
        case StepKind::SetRecord:
        case StepKind::ExpectRecord:
            return RecordStep(step);
        case StepKind::Quit:
            _quit = true;
            return {};
    }
    return {};
}

std::string ScriptRunner::PressAt(const std::string& path) {
    if (_harness.Find(path) == nullptr) {
        return "no object at " + path;
    }
    // The press goes through the harness and not through the mouse queue, unlike TapOn. The frame
    // after it lets the game react before the next step looks.
    if (!_harness.Press(path)) {
        return "the button at " + path + " did not take the press";
    }
    Frame();
    return {};
}

std::string ScriptRunner::TapOn(const std::string& path) {
    const Engine::GameObject* object = _harness.Find(path);
    const auto* rect = object != nullptr ? object->GetComponent<UI::RectTransform>() : nullptr;
    if (rect == nullptr || !_harness.IsVisible(path)) {
        return "nothing visible to tap at " + path;
    }
    // Sends a real mouse click to the middle of the rectangle, so whatever lies on top at that
    // point may receive it.
    return Tap(rect->CanvasRect().Center());
}

std::string ScriptRunner::ExpectText(const ScriptStep& step) {
    const std::string& path = step.Target;
    if (_harness.Find(path) == nullptr) {
        return "no object at " + path;
    }
    const std::string text = _harness.TextOf(path);
    // A substring is enough: `Gold` matches `Gold: 50`. An empty expected text matches any text.
    return text.find(step.Text) != std::string::npos
               ? std::string()
               : "the text at " + path + " is " + Quoted(text) + ", which lacks " +
                     Quoted(step.Text);
}

std::string ScriptRunner::ExpectVisible(const std::string& path) {
    // Find is asked only after the check has failed, to tell a wrong path from a hidden object.
    return _harness.IsVisible(path)         ? std::string()
           : _harness.Find(path) == nullptr ? "no object at " + path
                                            : path + " is hidden";
}

std::string ScriptRunner::ExpectScene(const std::string& name) {
    const std::string& scene = _harness.GetWorld().ActiveScene().Name();
    return scene == name ? std::string()
                         : "the scene is " + Quoted(scene) + ", not " + Quoted(name);
}

std::string ScriptRunner::WaitUntilScene(const ScriptStep& step) {
    const std::string& name = step.Target;
    Engine::World& world = _harness.GetWorld();
    // Asks for the active scene on each call and returns the name by value, because the scene can
    // change between the frames of the wait.
    auto scene = [&world] { return world.ActiveScene().Name(); };
    return WaitUntil(
        [&] { return scene() == name; }, step.Seconds,
        [&] { return "the scene is " + Quoted(scene()) + " after waiting for " + Quoted(name); });
}

std::string ScriptRunner::LoadScene(const std::string& name) {
    Engine::World& world = _harness.GetWorld();
    if (!world.HasScene(name)) {
        return "no scene named " + Quoted(name);
    }
    world.LoadScene(name);
    Frame();
    return {};
}

std::string ScriptRunner::RecordStep(const ScriptStep& step) {
    Save::SaveGame* store = _store;
    if (store == nullptr) {
        return "no save store is loaded yet";
    }
    const std::string& path = step.Target;
    // The parser has already made sure of a dot with text on both sides. The two views point into
    // the step's Target, which outlives this call.
    const size_t dot = path.find('.');
    const std::string_view record = std::string_view(path).substr(0, dot);
    const std::string_view member = std::string_view(path).substr(dot + 1);
    if (step.Kind == StepKind::SetRecord) {
        return Save::SetRecordField(*store, record, member, step.Text);
    }
    const Expected<std::string> text = Save::RecordFieldText(*store, record, member);
    if (!text) {
        return text.Error();
    }
    // Compared as text and in full, so a record that reads `500` does not match an expected
    // `500.0`.
    return text.Value() == step.Text
               ? std::string()
               : path + " is " + Quoted(text.Value()) + ", not " + Quoted(step.Text);
}

}  // namespace Tesk::Sdl
