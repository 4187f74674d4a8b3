// Writing a file so that a failure never leaves a half-written file behind: the
// text goes to a temporary file in the same folder, which replaces the target only
// once everything was written and flushed.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace pellox {

// Calls `body` with a stream on a temporary file next to `path`; when `body`
// returns true and the stream is still good, renames the temporary file over
// `path`. On any failure the temporary file is removed, `path` is left as it was,
// `why` (when not null) receives a one-line reason naming the file, and the
// result is false.
bool write_file_atomically(const std::string& path, const std::function<bool(std::ostream&)>& body,
                           std::string* why = nullptr);

} // namespace pellox
