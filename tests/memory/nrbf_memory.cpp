// Measures the heap the save-format reader takes at its peak on hostile streams and holds it
// to the reader's budget. It counts every operator new, so it runs outside the sanitizers.
// Prints one line per stream (and per file named on the command line, such as real saves);
// exits 1 when any peak passes its budget.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "core/save/HostileStreams.h"
#include "core/save/nrbf/NrbfReader.h"

namespace {

std::size_t g_live = 0;
std::size_t g_peak = 0;
bool g_counting = false;

// Each block carries its size in front, so delete knows what it frees.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    if (g_counting) {
        g_live += size;
        g_peak = std::max(g_peak, g_live);
    }
    return block + kHeader;
}

void Release(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    const std::size_t size = *reinterpret_cast<std::size_t*>(block);
    if (g_counting) {
        g_live -= std::min(size, g_live);
    }
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Release(pointer);
}

int main(int argc, char** argv) {
    namespace Hostile = Tesk::Save::TestStreams;
    namespace Nrbf = Tesk::Save::Nrbf;
    struct Case {
        const char* Name;
        Hostile::Stream Input;
    };
    std::vector<Case> cases = {
        {"20000 lists over one 1 MB byte array", Hostile::SharedPrimitiveArray(20000, 1 << 20)},
        {"2000 lists over one 64 KB byte array", Hostile::SharedPrimitiveArray(2000, 1 << 16)},
        {"5000 lists over one array of 1M null slots", Hostile::SharedObjectArray(5000, 1 << 20)},
        {"2.8M empty strings (16 MiB)", Hostile::EmptyStrings((16 << 20) / 6)},
        {"2000 objects x 100 members of 200-char names", Hostile::WideObjects(2000, 100, 200)},
        {"20000 objects x 8 members", Hostile::WideObjects(20000, 8, 8)},
        {"a chain 60 deep", Hostile::Chain(60)},
    };
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        Hostile::Stream real;
        real.Data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        cases.push_back({argv[i], std::move(real)});
    }
    bool over = false;
    std::printf("%-48s %12s %12s %12s %7s  %s\n", "stream", "bytes", "budget", "peak heap",
                "peak/in", "outcome");
    for (const Case& c : cases) {
        const std::size_t size = c.Input.Data.size();
        g_live = g_peak = 0;
        g_counting = true;
        std::string outcome;
        {
            auto read = Nrbf::Read(c.Input.Data);
            outcome = read ? "read" : read.Error();
        }
        g_counting = false;
        const std::size_t budget = Nrbf::MemoryBudget(size);
        over = over || g_peak > budget;
        std::string name = c.Name;
        if (name.size() > 48) {
            name = "..." + name.substr(name.size() - 45);
        }
        std::printf("%-48s %12zu %12zu %12zu %7.2f  %s\n", name.c_str(), size, budget, g_peak,
                    static_cast<double>(g_peak) / static_cast<double>(size),
                    outcome.substr(0, 60).c_str());
    }
    return over ? 1 : 0;
}
