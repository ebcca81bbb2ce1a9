#include "app/shell/SceneSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tesk::Detail {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled != nullptr ? demangled.get() : type.name();
    // Drop the namespaces, but not those inside template arguments.
    const size_t end = name.find('<');
    const size_t scope = name.rfind("::", end);
    if (scope != std::string::npos) {
        name.erase(0, scope + 2);
    }
    return name;
}

}  // namespace Tesk::Detail
