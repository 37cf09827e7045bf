#include "app/app_main.h"

namespace dispeller {
int AppMain(int, char**) { return 0; }
}  // namespace dispeller
