// LogExtensions: the framework's debug-log hook. It writes nothing; callers format their message
// anyway, so a debugger can break here to watch them.
#pragma once

#include <string_view>

namespace Velbrook::Extensions {

struct LogExtensions {
  static void Log(std::string_view /*message*/) {}
};

}  // namespace Velbrook::Extensions

namespace Velbrook {
using Extensions::LogExtensions;
}
