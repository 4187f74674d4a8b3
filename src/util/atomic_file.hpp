// Writing a file so that a failure never leaves a half-written file behind: the
// text goes to a temporary file in the same folder, which replaces the target only
// once everything was written and flushed to the disk.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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
// The temporary file is "." + key + ".tmp." + process id + "." + a counter,
// where the key is the target's own name, or, for a name too long for that to
// fit the folder's limit, its start followed by "~" and 16 hex digits of a hash
// of the whole name. After a successful write the temporaries of the same target
// left by a save that was killed (their process no longer runs) are removed.
bool write_file_atomically(const std::string& path, const std::function<bool(std::ostream&)>& body,
                           std::string* why = nullptr);

// The key of the temporaries of a file named `file_name` (no folder) in a folder
// whose names hold at most `name_max` bytes.
std::string temporary_key(const std::string& file_name, std::size_t name_max);
// The process id a file named `name` holds when it is one of the temporaries of
// that key, otherwise none.
std::optional<long> temporary_owner(const std::string& name, const std::string& key);

} // namespace pellox
