// The questions the program asks its user: the toolkit's windows of messages/ and
// the state and transition dialogs of this floor, in one `user_dialogs`.
#pragma once

#include "messages/user_dialogs.hpp"

namespace pellox {

user_dialogs program_dialogs();

} // namespace pellox
