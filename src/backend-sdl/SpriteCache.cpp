#include "backend-sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "backend-sdl/SoftwareBlit.h"
#include "core/log/Log.h"

namespace Tesk::Sdl {
namespace {

constexpr int kMaxRaster = 4096;

// Most art has a clear corner, so this usually stops at the first pixel.
bool EveryPixelOpaque(const SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    if (format.Amask == 0) {
        return format.BytesPerPixel == 4 || format.BytesPerPixel == 3;
    }
    if (format.BytesPerPixel != 4 || surface.pixels == nullptr) {
        return false;
    }
    const auto* rows = static_cast<const uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(rows + static_cast<ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & format.Amask) != format.Amask) {
                return false;
            }
        }
    }
    return true;
}
// Frames a raster may go unused before it is dropped.
constexpr int64_t kKeepFrames = 300;

/// Where attribute `name` sits in a tag: from the space before it to past its closing quote,
/// and its value's bounds.
struct AttributeSpan {
    size_t begin = 0;
    size_t end = 0;
    size_t valueBegin = 0;
    size_t valueEnd = 0;
};

std::optional<AttributeSpan> FindAttribute(const std::string& tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) {
            continue;
        }
        size_t i = tag.find_first_not_of(" \t\r\n", at + name.size());
        if (i == std::string::npos || tag[i] != '=') {
            continue;
        }
        i = tag.find_first_not_of(" \t\r\n", i + 1);
        if (i == std::string::npos || (tag[i] != '"' && tag[i] != '\'')) {
            continue;
        }
        const size_t close = tag.find(tag[i], i + 1);
        if (close == std::string::npos) {
            return std::nullopt;
        }
        return AttributeSpan{at - 1, close + 1, i + 1, close};
    }
    return std::nullopt;
}

std::string WithoutAttribute(std::string tag, std::string_view name) {
    while (const auto span = FindAttribute(tag, name)) {
        tag.erase(span->begin, span->end - span->begin);
    }
    return tag;
}

// The numeric value of attribute `name` in a tag, if present and numeric ("24", "24px").
std::optional<float> Attribute(const std::string& tag, std::string_view name) {
    const auto span = FindAttribute(tag, name);
    if (!span) {
        return std::nullopt;
    }
    const std::string value = tag.substr(span->valueBegin, span->valueEnd - span->valueBegin);
    char* end = nullptr;
    const float v = std::strtof(value.c_str(), &end);
    return end != value.c_str() ? std::optional<float>(v) : std::nullopt;
}

// Gradient coordinates in bounding-box units given as plain fractions become percentages.
std::string FixGradients(std::string svg) {
    for (const char* kind : {"<linearGradient", "<radialGradient"}) {
        for (size_t at = svg.find(kind); at != std::string::npos; at = svg.find(kind, at + 1)) {
            const size_t close = svg.find('>', at);
            if (close == std::string::npos) {
                break;
            }
            std::string tag = svg.substr(at, close - at);
            if (tag.find("userSpaceOnUse") != std::string::npos) {
                continue;
            }
            for (const char* name : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
                const auto span = FindAttribute(tag, name);
                if (!span) {
                    continue;
                }
                const std::string value =
                    tag.substr(span->valueBegin, span->valueEnd - span->valueBegin);
                char* end = nullptr;
                const float v = std::strtof(value.c_str(), &end);
                if (value.empty() || *end != '\0') {
                    continue;  // already a percentage or a length
                }
                std::ostringstream percent;
                percent << v * 100.0f << '%';
                tag.replace(span->valueBegin, span->valueEnd - span->valueBegin, percent.str());
            }
            svg.replace(at, close - at, tag);
        }
    }
    return svg;
}

}  // namespace

std::string SizedSvg(const std::string& svg, int width, int height) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) {
        return {};
    }
    std::string tag = svg.substr(open, close - open);
    const float w = Attribute(tag, "width").value_or(0.0f);
    const float h = Attribute(tag, "height").value_or(0.0f);
    std::ostringstream extra;
    extra << " width=\"" << width << "\" height=\"" << height << "\" preserveAspectRatio=\"none\"";
    if (tag.find("viewBox") == std::string::npos && w > 0.0f && h > 0.0f) {
        extra << " viewBox=\"0 0 " << w << ' ' << h << '"';
    }
    tag = WithoutAttribute(WithoutAttribute(WithoutAttribute(tag, "width"), "height"),
                           "preserveAspectRatio");
    return FixGradients(svg.substr(0, open) + tag + extra.str() + svg.substr(close));
}

SpriteCache::SpriteCache(SDL_Renderer& renderer, std::filesystem::path artDir)
    : _renderer(&renderer), _artDir(std::move(artDir)) {}

SpriteCache::~SpriteCache() {
    SetAsync(false);
    for (auto& [name, entry] : _entries) {
        Release(entry.texture);
        for (auto& [size, raster] : entry.rasters) {
            Release(raster.texture);
        }
    }
    if (_placeholder != nullptr) {
        SDL_DestroyTexture(_placeholder);
    }
}

void SpriteCache::Release(SDL_Texture* texture) {
    if (texture != nullptr && texture != _placeholder) {
        SDL_DestroyTexture(texture);
    }
}

SpriteCache::Sprite SpriteCache::Get(const std::string& name, int width, int height) {
    Entry& entry = Load(name);
    if (entry.svg.empty()) {
        return {entry.texture, entry.width, entry.height, entry.opaque, entry.opaque};
    }
    const std::pair<int, int> size{std::clamp(width, 1, kMaxRaster),
                                   std::clamp(height, 1, kMaxRaster)};
    auto found = entry.rasters.find(size);
    const bool steady = entry.lastMiss == size && entry.lastMissFrame == _frame - 1;
    if (found == entry.rasters.end() && (steady || entry.rasters.empty())) {
        if (_async) {
            Ask(name, entry, size);
        } else {
            bool opaque = false;
            if (SDL_Texture* t = Rasterise(name, entry.svg, size.first, size.second, &opaque)) {
                found = entry.rasters.emplace(size, Raster{t, _frame, opaque}).first;
            }
        }
    }
    if (found == entry.rasters.end()) {
        entry.lastMiss = size;
        entry.lastMissFrame = _frame;
        // Scale the raster nearest in area meanwhile.
        const long want = static_cast<long>(size.first) * size.second;
        long best = -1;
        for (auto it = entry.rasters.begin(); it != entry.rasters.end(); ++it) {
            const long d = std::labs(static_cast<long>(it->first.first) * it->first.second - want);
            if (best < 0 || d < best) {
                best = d;
                found = it;
            }
        }
    }
    if (found == entry.rasters.end()) {
        // Its first raster is on its way: nothing shows until it comes.
        return _async && !entry.pending.empty() ? Sprite{}
                                                : Sprite{Placeholder(), 64, 64, true, true};
    }
    found->second.lastUsed = _frame;
    return {found->second.texture, found->first.first, found->first.second, false,
            found->second.opaque};
}

void SpriteCache::Prepare(const std::string& name, int width, int height) {
    if (!_async) {
        return;
    }
    Entry& entry = Load(name);
    if (entry.svg.empty()) {
        return;
    }
    const std::pair<int, int> size{std::clamp(width, 1, kMaxRaster),
                                   std::clamp(height, 1, kMaxRaster)};
    if (const auto it = entry.rasters.find(size); it != entry.rasters.end()) {
        it->second.lastUsed = std::max(it->second.lastUsed, _frame + kPreparedFrames);
        return;
    }
    if (entry.pending.insert(size).second) {
        _later.push_back({name, std::make_shared<const std::string>(entry.svg), size.first,
                          size.second, entry.generation, nullptr, false});
    }
}

void SpriteCache::EndFrame() {
    if (!_later.empty()) {
        // One prepared raster at a time, and only while the pictures drawn have all come: what
        // the player sees is never kept waiting for more than one of them.
        std::lock_guard lock(_mutex);
        if (_asked == 0 && _jobs.empty() && !_working) {
            _jobs.push_back(std::move(_later.front()));
            _later.pop_front();
            _wake.notify_one();
        }
    }
    ++_frame;
    if (_frame % 60 != 0) {
        return;
    }
    for (auto& [name, entry] : _entries) {
        for (auto it = entry.rasters.begin(); it != entry.rasters.end();) {
            if (_frame - it->second.lastUsed > kKeepFrames) {
                Release(it->second.texture);
                it = entry.rasters.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SpriteCache::SetAsync(bool on) {
    if (on == _async) {
        return;
    }
    if (on) {
        _stop = false;
        _async = true;
        _worker = std::thread([this] { Work(); });
        return;
    }
    FinishPending();
    for (const Job& job : _later) {
        if (const auto it = _entries.find(job.name); it != _entries.end()) {
            it->second.pending.erase({job.width, job.height});
        }
    }
    _later.clear();
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _worker.join();
    _async = false;
}

size_t SpriteCache::Pending() const {
    std::lock_guard lock(_mutex);
    return _asked;
}

void SpriteCache::Ask(const std::string& name, Entry& entry, std::pair<int, int> size) {
    if (!entry.pending.insert(size).second) {
        Promote(name, entry, size);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({name, std::make_shared<const std::string>(entry.svg), size.first,
                         size.second, entry.generation, nullptr, true});
        ++_asked;
    }
    _wake.notify_one();
}

void SpriteCache::Promote(const std::string& name, const Entry& entry, std::pair<int, int> size) {
    const auto same = [&](const Job& job) {
        return !job.asked && job.name == name && job.width == size.first &&
               job.height == size.second && job.generation == entry.generation;
    };
    std::lock_guard lock(_mutex);
    if (const auto it = std::find_if(_later.begin(), _later.end(), same); it != _later.end()) {
        it->asked = true;
        _jobs.push_back(std::move(*it));
        _later.erase(it);
        ++_asked;
        _wake.notify_one();
        return;
    }
    const auto mark = [this](Job& job) {
        job.asked = true;
        ++_asked;
    };
    if (_working && same(*_working)) {
        mark(*_working);
        return;
    }
    if (const auto it = std::find_if(_jobs.begin(), _jobs.end(), same); it != _jobs.end()) {
        mark(*it);
        return;
    }
    if (const auto it = std::find_if(_finished.begin(), _finished.end(), same);
        it != _finished.end()) {
        mark(*it);
    }
}

// The worker turns SVG text into pixels; textures are made on the main thread, which owns the
// renderer.
void SpriteCache::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_stop) {
            return;
        }
        _working = std::move(_jobs.front());
        _jobs.pop_front();
        // Only `asked` changes meanwhile, under the lock, on the main thread.
        const std::shared_ptr<const std::string> svg = _working->svg;
        const int width = _working->width;
        const int height = _working->height;
        lock.unlock();
        const std::string sized = SizedSvg(*svg, width, height);
        SDL_RWops* rw = sized.empty()
                            ? nullptr
                            : SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
        SDL_Surface* done = rw != nullptr ? IMG_LoadTyped_RW(rw, 1, "SVG") : nullptr;
        const bool opaque = done != nullptr && EveryPixelOpaque(*done);
        lock.lock();
        _working->done = done;
        _working->opaque = opaque;
        _finished.push_back(std::move(*_working));
        _working.reset();
        _idle.notify_all();
    }
}

void SpriteCache::Collect() {
    // Making a texture copies its pixels on this thread: a frame takes about one screen's
    // worth, and what is left arrives in the next frames, so a scene's art never stalls one.
    std::vector<Job> finished;
    {
        std::lock_guard lock(_mutex);
        int64_t pixels = 0;
        size_t taken = 0;
        while (taken < _finished.size() && (taken == 0 || pixels < kCollectPixels)) {
            pixels += static_cast<int64_t>(_finished[taken].width) * _finished[taken].height;
            ++taken;
        }
        const auto end = _finished.begin() + static_cast<ptrdiff_t>(taken);
        for (auto it = _finished.begin(); it != end; ++it) {
            _asked -= it->asked ? 1 : 0;
        }
        finished.assign(std::make_move_iterator(_finished.begin()), std::make_move_iterator(end));
        _finished.erase(_finished.begin(), end);
    }
    for (Job& job : finished) {
        const auto it = _entries.find(job.name);
        if (it == _entries.end() || it->second.generation != job.generation) {
            // The art was replaced or forgotten while this raster was being made.
            if (job.done != nullptr) {
                SDL_FreeSurface(job.done);
            }
            continue;
        }
        Entry& entry = it->second;
        const std::pair<int, int> size{job.width, job.height};
        entry.pending.erase(size);
        SDL_Texture* texture =
            job.done != nullptr ? MakePictureTexture(*_renderer, *job.done) : nullptr;
        if (job.done != nullptr) {
            SDL_FreeSurface(job.done);
        }
        if (texture == nullptr) {
            Log::Warning("Sprite '" + job.name + "' could not be rasterised: " + SDL_GetError());
            continue;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        Release(entry.rasters[size].texture);
        entry.rasters[size] =
            Raster{texture, job.asked ? _frame : _frame + kPreparedFrames, job.opaque};
    }
}

void SpriteCache::FinishPending() {
    if (!_async) {
        return;
    }
    {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _jobs.empty() && !_working; });
    }
    const auto more = [this] {
        std::lock_guard lock(_mutex);
        return !_finished.empty();
    };
    while (more()) {
        Collect();
    }
}

std::optional<std::pair<float, float>> SvgSize(const std::string& svg) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) {
        return std::nullopt;
    }
    const std::string tag = svg.substr(open, close - open);
    if (const auto box = FindAttribute(tag, "viewBox")) {
        std::istringstream in(tag.substr(box->valueBegin, box->valueEnd - box->valueBegin));
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        char sep = 0;
        // Numbers apart by spaces or commas.
        auto number = [&](float& v) {
            if (!(in >> v)) {
                return false;
            }
            // Past the last number the stream is at its end; peeking then would fail it.
            if (!in.eof() && in.peek() == ',') {
                in >> sep;
            }
            return true;
        };
        if (number(x) && number(y) && number(w) && number(h) && w > 0.0f && h > 0.0f) {
            return std::pair{w, h};
        }
    }
    const auto width = FindAttribute(tag, "width");
    const auto height = FindAttribute(tag, "height");
    if (width && height) {
        const float w = std::strtof(tag.c_str() + width->valueBegin, nullptr);
        const float h = std::strtof(tag.c_str() + height->valueBegin, nullptr);
        if (w > 0.0f && h > 0.0f) {
            return std::pair{w, h};
        }
    }
    return std::nullopt;
}

std::optional<std::pair<float, float>> SpriteCache::NativeSize(const std::string& name) {
    const Entry& entry = Load(name);
    if (entry.texture != nullptr && entry.texture == _placeholder) {
        return std::nullopt;
    }
    if (entry.texture != nullptr) {
        return std::pair{static_cast<float>(entry.width), static_cast<float>(entry.height)};
    }
    return SvgSize(entry.svg);
}

bool SpriteCache::AddSvg(const std::string& name, const std::string& svg) {
    SDL_Texture* probe = Rasterise(name, svg, 16, 16);
    if (probe == nullptr) {
        return false;
    }
    SDL_DestroyTexture(probe);
    Remove(name);
    Entry& entry = _entries[name];
    entry.svg = svg;
    entry.generation = ++_generations;
    return true;
}

void SpriteCache::Remove(const std::string& name) {
    const auto it = _entries.find(name);
    if (it == _entries.end()) {
        return;
    }
    // A raster still on its way is dropped when it arrives (its entry is gone).
    Release(it->second.texture);
    for (auto& [size, raster] : it->second.rasters) {
        Release(raster.texture);
    }
    _entries.erase(it);
}

bool SpriteCache::Has(const std::string& name) {
    const Entry& entry = Load(name);
    // SVG art has no single texture; only the placeholder's entry holds the placeholder.
    return entry.texture == nullptr || entry.texture != _placeholder;
}

SpriteCache::Entry& SpriteCache::Load(const std::string& name) {
    if (auto it = _entries.find(name); it != _entries.end()) {
        return it->second;
    }
    Entry& entry = _entries[name];
    entry.generation = ++_generations;
    const std::filesystem::path file = _artDir / (name + ".svg");
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        // Rasterised once small to learn whether the file is usable at all.
        if (SDL_Texture* probe = Rasterise(name, text.str(), 16, 16)) {
            SDL_DestroyTexture(probe);
            entry.svg = text.str();
            return entry;
        }
    }
    entry.texture = Placeholder();
    entry.width = entry.height = 64;
    Log::Warning("Sprite '" + name + "' has no usable art at " + file.string() +
                 "; drawing a placeholder");
    return entry;
}

SDL_Texture* SpriteCache::Rasterise(const std::string& name, const std::string& svg, int width,
                                    int height, bool* opaque) {
    const std::string sized = SizedSvg(svg, width, height);
    SDL_RWops* rw =
        sized.empty() ? nullptr : SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* surface = rw != nullptr ? IMG_LoadTyped_RW(rw, 1, "SVG") : nullptr;
    SDL_Texture* texture = surface != nullptr ? MakePictureTexture(*_renderer, *surface) : nullptr;
    if (opaque != nullptr) {
        *opaque = surface != nullptr && EveryPixelOpaque(*surface);
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    if (texture == nullptr) {
        Log::Warning("Sprite '" + name + "' could not be rasterised: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

bool SpriteCache::Register(const std::string& name, int width, int height,
                           std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = Register(name, *surface);
    SDL_FreeSurface(surface);
    bool opaque = true;
    for (size_t i = 3; i < rgba.size() && opaque; i += 4) {
        opaque = rgba[i] == 255;
    }
    if (ok) {
        _entries[name].opaque = opaque;
    }
    return ok;
}

bool SpriteCache::Register(const std::string& name, SDL_Surface& surface) {
    SDL_Texture* texture = MakePictureTexture(*_renderer, surface);
    if (texture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Entry& entry = _entries[name];
    Release(entry.texture);
    for (auto& [size, raster] : entry.rasters) {
        Release(raster.texture);
    }
    entry = Entry{};
    entry.texture = texture;
    entry.width = surface.w;
    entry.height = surface.h;
    return true;
}

SDL_Texture* SpriteCache::Placeholder() {
    if (_placeholder != nullptr) {
        return _placeholder;
    }
    // A magenta checker with a light frame: obviously not art, readable at any size.
    constexpr int kSize = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        return nullptr;
    }
    const Uint32 a = SDL_MapRGBA(s->format, 230, 0, 160, 255);
    const Uint32 b = SDL_MapRGBA(s->format, 60, 0, 50, 255);
    const Uint32 frame = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    for (int y = 0; y < kSize; y += 8) {
        for (int x = 0; x < kSize; x += 8) {
            const SDL_Rect cell{x, y, 8, 8};
            SDL_FillRect(s, &cell, ((x + y) / 8) % 2 == 0 ? a : b);
        }
    }
    const SDL_Rect edges[] = {
        {0, 0, kSize, 2}, {0, kSize - 2, kSize, 2}, {0, 0, 2, kSize}, {kSize - 2, 0, 2, kSize}};
    SDL_FillRects(s, edges, 4, frame);
    _placeholder = MakePictureTexture(*_renderer, *s);
    SDL_FreeSurface(s);
    return _placeholder;
}

}  // namespace Tesk::Sdl
