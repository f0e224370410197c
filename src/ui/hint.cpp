#include "ui/hint.h"

namespace cr {

void Hint::Show() {}

}  // namespace cr
