/*
 * Hands the command line to pellox_main with the batch runner and start_editor, which opens the
 * editor on the requested file, or on none.
 */
#include <iostream>

#include "app/batch_mode.hpp"
#include "app/command_line.hpp"
#include "editor/editor.hpp"

namespace {

int start_editor(const pellox::command_request& request, std::ostream& /*out*/,
                 std::ostream& /*err*/) {
  // Without a file on the command line, null is passed.
  return pellox::run_editor(request.argc, request.argv, pellox::version,
                            request.has_file ? request.file.c_str() : nullptr);
}

} // namespace

int main(int argc, char** argv) {
  return pellox::pellox_main(argc, argv, std::cout, std::cerr, pellox::run_batch_to_exit,
                             start_editor);
}
