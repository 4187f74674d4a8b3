// Writing a file so that a failure never leaves a half-written file behind: the
// text goes to a temporary file in the same folder, which replaces the target only
// once everything was written and flushed to the disk.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace pellox {

// Calls `body` with a stream that writes straight into a new temporary file next
// to `path` (a unique name in the same folder), so that a large text is never
// held in memory; when `body` returns true and the stream is still good, flushes
// the file to the disk and renames it over `path`. An existing target keeps its permissions; a
// target that is not writable is refused rather than replaced, and a symbolic link is followed (the
// file it names is replaced, the link stays).
// On any failure the temporary file is removed, `path` is left as it was, `why`
// (when not null) receives a one-line reason naming the file, and the result is
// false. When `body` itself returns false the temporary file is removed as well.
// A target that cannot be written is found before `body` runs, which then is not
// called at all.
bool write_file_atomically(const std::string& path, const std::function<bool(std::ostream&)>& body,
                           std::string* why = nullptr);

} // namespace pellox
