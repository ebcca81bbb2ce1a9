// The C++ half of the save-format interop check against Mono's BinaryFormatter.
//
//   nrbf_interop write DIR LIBRARY        writes every sample with our writer as DIR/<name>.bin
//   nrbf_interop bytes OURS THEIRS        compares our files with Mono's, byte for byte
//   nrbf_interop read DIR LIBRARY         reads every DIR/<name>.bin with our reader and compares
//                                         it with the sample built under LIBRARY, and reads it
//                                         through the game's records where they hold the sample
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "core/save/CloudData.h"
#include "core/save/DiceData.h"
#include "core/save/GameData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/RecordCodec.h"
#include "core/save/RecordSamples.h"
#include "core/save/SettingsData.h"
#include "core/save/StatsData.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace {

namespace Nrbf = Tesk::Save::Nrbf;
using Tesk::Save::TestGraphs::AllSamples;

std::vector<std::uint8_t> Load(const std::string& path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    ok = static_cast<bool>(file);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

template <typename T>
bool ThroughRecord(const Nrbf::Object& graph, std::vector<std::uint8_t>& bytes) {
    T record;
    std::string error;
    if (!Tesk::Save::RecordCodec::FromGraph(graph, record, error)) {
        return false;
    }
    // Samples the game's records cannot hold (null entries, spare list capacity) go straight
    // through the writer.
    if (Nrbf::Dump(*Tesk::Save::RecordCodec::ToGraph(record)) != Nrbf::Dump(graph)) {
        return false;
    }
    return Tesk::Save::RecordCodec::Encode(record, bytes, error);
}

// The game's own records write every sample they can hold; the rest go through the writer.
Nrbf::Result<std::vector<std::uint8_t>> Encode(const Nrbf::Object& graph, bool& viaRecords) {
    namespace S = Tesk::Save;
    std::vector<std::uint8_t> bytes;
    const std::string& c = graph.ClassName;
    viaRecords = (c == "Tesk.Save.SettingsData" && ThroughRecord<S::SettingsData>(graph, bytes)) ||
                 (c == "Tesk.Save.PlayerData" && ThroughRecord<S::PlayerData>(graph, bytes)) ||
                 (c == "Tesk.Save.GameData" && ThroughRecord<S::GameData>(graph, bytes)) ||
                 (c == "Tesk.Save.MinigameData" && ThroughRecord<S::MinigameData>(graph, bytes)) ||
                 (c == "Tesk.Save.DiceData" && ThroughRecord<S::DiceData>(graph, bytes)) ||
                 (c == "Tesk.Save.StatsData" && ThroughRecord<S::StatsData>(graph, bytes)) ||
                 (c == "Tesk.Save.CloudData" && ThroughRecord<S::CloudData>(graph, bytes));
    if (viaRecords) {
        return Nrbf::Result<std::vector<std::uint8_t>>::Ok(std::move(bytes));
    }
    return Nrbf::Write(graph);
}

template <typename T>
bool DecodeAs(const Nrbf::Object& sample, const std::vector<std::uint8_t>& bytes,
              std::string& error) {
    T record;
    if (!Tesk::Save::RecordCodec::FromGraph(sample, record, error)) {
        error.clear();
        return true;  // a sample the game's records cannot hold (null entries): nothing to check
    }
    return Tesk::Save::RecordCodec::Decode(bytes, record, error);
}

// Whether the game's records read the file as the strict codec does, members held to exactly
// their class's, for every sample the records can hold.
bool ThroughRecords(const Nrbf::Object& sample, const std::vector<std::uint8_t>& bytes,
                    std::string& error) {
    namespace S = Tesk::Save;
    const std::string& c = sample.ClassName;
    return c == "Tesk.Save.SettingsData"   ? DecodeAs<S::SettingsData>(sample, bytes, error)
           : c == "Tesk.Save.PlayerData"   ? DecodeAs<S::PlayerData>(sample, bytes, error)
           : c == "Tesk.Save.GameData"     ? DecodeAs<S::GameData>(sample, bytes, error)
           : c == "Tesk.Save.MinigameData" ? DecodeAs<S::MinigameData>(sample, bytes, error)
           : c == "Tesk.Save.DiceData"     ? DecodeAs<S::DiceData>(sample, bytes, error)
           : c == "Tesk.Save.StatsData"    ? DecodeAs<S::StatsData>(sample, bytes, error)
                                           : DecodeAs<S::CloudData>(sample, bytes, error);
}

int Write(const std::string& dir, const std::string& library) {
    int failed = 0;
    Tesk::Save::RecordCodec::LibraryName = library;
    for (const auto& sample : AllSamples(library)) {
        bool viaRecords = false;
        auto bytes = Encode(*sample.Graph, viaRecords);
        std::cout << "wrote " << sample.Name
                  << (viaRecords ? " through the game's records\n" : " through the writer\n");
        std::ofstream file(dir + "/" + sample.Name + ".bin", std::ios::binary);
        if (!bytes || !file) {
            std::cout << "FAIL " << sample.Name << ": "
                      << (bytes ? "cannot create file" : bytes.Error()) << "\n";
            ++failed;
            continue;
        }
        file.write(reinterpret_cast<const char*>(bytes.Value().data()),
                   static_cast<std::streamsize>(bytes.Value().size()));
    }
    return failed == 0 ? 0 : 1;
}

int CompareBytes(const std::string& ours, const std::string& theirs) {
    int failed = 0;
    for (const auto& sample : AllSamples(Tesk::Save::TestGraphs::kLibrary)) {
        bool okOurs = false;
        bool okTheirs = false;
        auto a = Load(ours + "/" + sample.Name + ".bin", okOurs);
        auto b = Load(theirs + "/" + sample.Name + ".bin", okTheirs);
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) {
            ++at;
        }
        if (!okOurs || !okTheirs) {
            std::cout << "FAIL " << sample.Name << ": missing file\n";
            ++failed;
        } else if (a != b) {
            std::cout << "FAIL " << sample.Name << ": bytes differ from offset " << at << " (ours "
                      << a.size() << " bytes, Mono's " << b.size() << ")\n";
            ++failed;
        } else {
            std::cout << "ok   " << sample.Name << " (" << a.size() << " identical bytes)\n";
        }
    }
    return failed == 0 ? 0 : 1;
}

int Read(const std::string& dir, const std::string& library) {
    int failed = 0;
    for (const auto& sample : AllSamples(library)) {
        bool ok = false;
        auto bytes = Load(dir + "/" + sample.Name + ".bin", ok);
        auto read = Nrbf::ReadRoot(bytes, sample.Graph->ClassName);
        if (!ok || !read) {
            std::cout << "FAIL " << sample.Name << ": " << (ok ? read.Error() : "missing file")
                      << "\n";
            ++failed;
        } else if (Nrbf::Dump(*read.Value()) != Nrbf::Dump(*sample.Graph)) {
            std::cout << "FAIL " << sample.Name << ": read\n"
                      << Nrbf::Dump(*read.Value()) << "expected\n"
                      << Nrbf::Dump(*sample.Graph);
            ++failed;
        } else if (std::string error; !ThroughRecords(*sample.Graph, bytes, error)) {
            std::cout << "FAIL " << sample.Name << ": the game's records refuse it: " << error
                      << "\n";
            ++failed;
        } else {
            std::cout << "ok   " << sample.Name << " read back equal\n";
        }
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "write") {
        return Write(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "bytes") {
        return CompareBytes(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "read") {
        return Read(args[1], args[2]);
    }
    std::cerr << "usage: nrbf_interop write DIR LIBRARY | bytes OURS THEIRS | read DIR LIBRARY\n";
    return 2;
}
