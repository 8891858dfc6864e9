/*
 * Wraps file system calls so that failures come back as a status, false, an empty value or -1, in
 * most cases with a logged warning. Whole-file reads go through read_file, which checks the file's
 * kind and size before taking its bytes. write changes the target in place, while write_atomic
 * prepares a temporary file beside it and renames that over the target. Writes, moves,
 * replacements and removals report their steps to an optional hook just before taking them.
 */
#include "platform/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace eng::fs {
namespace stdfs = std::filesystem;

namespace {

// The path is set between quotes, so callers with two paths pass from + "\" to \"" + to, which
// prints as "a" to "b".
void log_failure(std::string_view what, const std::string& path, std::string_view reason) {
  Log::warn(std::string(what) + " \"" + path + "\" failed: " + std::string(reason));
}

void log_errno(std::string_view what, const std::string& path, int err) {
  log_failure(what, path, std::strerror(err));
}

std::atomic<StepHook> g_step_hook{nullptr};

void step(std::string_view name, const std::string& path) {
  // Loaded once, so the null test and the call use the same pointer even if another thread changes
  // the hook between them.
  if (StepHook hook = g_step_hook.load()) hook(name, path);
}

// A signal can interrupt open, which then has to be repeated. O_CLOEXEC keeps the descriptor from
// passing to a program started by exec.
int open_retry(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// write may take fewer bytes than asked: if 6 of 10 go out, the next round sends the last 4. On
// false, errno holds the cause, so callers must save it before another call.
bool write_all(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string parent_of(const std::string& path) {
  std::string parent = stdfs::path(path).parent_path().string();
  // A bare file name has no parent part; "." gives sync_dir a folder to open.
  return parent.empty() ? "." : parent;
}

// Makes a finished rename durable: without this the new directory entry can vanish in a crash.
bool sync_dir(const std::string& dir) {
  int fd = open_retry(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool copy_file_contents(const std::string& from, const std::string& to) {
  std::error_code ec;
  // With copy_options::none an existing target is an error, which keeps move from overwriting when
  // it has to copy.
  stdfs::copy_file(from, to, stdfs::copy_options::none, ec);
  if (ec) {
    log_failure("copy", from + "\" to \"" + to, ec.message());
    return false;
  }
  return true;
}

}  // namespace

bool exists(const std::string& path) {
  std::error_code ec;
  // An error while looking counts as not existing, and so does a symbolic link whose target is
  // gone.
  return stdfs::exists(path, ec);
}

namespace {
std::atomic<std::int64_t> g_read_cap{kDefaultReadCap};
}  // namespace

const char* describe(ReadStatus status) {
  switch (status) {
    case ReadStatus::Ok: return "read";
    case ReadStatus::Missing: return "missing";
    case ReadStatus::NotRegular: return "not a regular file";
    case ReadStatus::TooLarge: return "larger than the read cap";
    case ReadStatus::Failed: return "unreadable";
  }
  return "unreadable";
}

std::int64_t read_cap() { return g_read_cap.load(); }
void set_read_cap(std::int64_t bytes) { g_read_cap.store(bytes > 0 ? bytes : kDefaultReadCap); }

// Returns that set no status hand back the one ReadResult starts with, so that initial value must
// not be Ok.
ReadResult read_file(const std::string& path, std::int64_t cap) {
  ReadResult out;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  int fd = open_retry(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist. Missing
    // files are not logged.
    if (errno == ENOENT || errno == ENOTDIR) {
      out.status = ReadStatus::Missing;
      return out;
    }
    log_errno("read", path, errno);
    // Linux gives ENXIO when the path is a socket.
    out.status = errno == ENXIO ? ReadStatus::NotRegular : ReadStatus::Failed;
    return out;
  }
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks about the open descriptor, not the path, so the checks hold for the file that is read
  // even if the path is renamed meanwhile.
  if (::fstat(fd, &st) != 0) {
    log_errno("read", path, errno);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    log_failure("read", path, "not a regular file");
    out.status = ReadStatus::NotRegular;
    return out;
  }
  // The cap is inclusive: with a cap of 100, a file of 100 bytes is read and one of 101 is
  // refused.
  if (st.st_size > cap) {
    log_failure("read", path, std::to_string(st.st_size) + " bytes, over the cap of " + std::to_string(cap));
    out.status = ReadStatus::TooLarge;
    return out;
  }
  // A regular file needs no O_NONBLOCK; clearing it keeps reads of slow file systems whole.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out.data.reserve(static_cast<size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      log_errno("read", path, errno);
      // Bytes read so far are dropped, so a failed read does not pass on part of a file.
      out.data.clear();
      return out;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (static_cast<std::int64_t>(out.data.size()) + n > cap) {
      log_failure("read", path, "grew over the cap of " + std::to_string(cap) + " bytes");
      out.data.clear();
      out.status = ReadStatus::TooLarge;
      return out;
    }
    out.data.append(buf, static_cast<size_t>(n));
  }
  out.status = ReadStatus::Ok;
  return out;
}

std::optional<std::string> read(const std::string& path, std::int64_t cap) {
  ReadResult r = read_file(path, cap);
  if (!r.ok()) return std::nullopt;
  // A member is not moved implicitly on return; without std::move the whole content would be
  // copied.
  return std::move(r.data);
}

std::optional<std::string> read(const std::string& path) { return read(path, read_cap()); }

// Renames path to the first free numbered name and returns it, or "" on failure. With the tag
// ".old-", "a.db" becomes "a.db.old-2" if "a.db.old-1" is taken.
std::string set_aside_numbered(const std::string& path, std::string_view tag) {
  for (int n = 1; n <= 10000; ++n) {
    std::string aside = path + std::string(tag) + std::to_string(n);
    struct stat st {};
    // lstat does not follow links, so a dangling link also counts as a taken name.
    if (::lstat(aside.c_str(), &st) == 0) continue;
    step("set aside", path);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    // Another process took the name after the lstat, so the next number is tried.
    if (errno == EEXIST) continue;
    // The kernel or file system does not support RENAME_NOREPLACE, so a plain rename is used after
    // the lstat above.
    if ((errno == EINVAL || errno == ENOSYS) && ::rename(path.c_str(), aside.c_str()) == 0) return aside;
    log_errno("set aside", path, errno);
    return "";
  }
  log_failure("set aside", path, "no free name");
  return "";
}

void set_step_hook(StepHook hook) { g_step_hook.store(hook); }

bool write(const std::string& path, std::string_view data) {
  step("write", path);
  // O_TRUNC empties the file first, so a failure part way leaves it short; write_atomic keeps the
  // old content in that case.
  int fd = open_retry(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    log_errno("write", path, errno);
    return false;
  }
  bool ok = write_all(fd, data);
  // Saved now because close may change errno.
  int err = errno;
  // close can report a write error that was delayed. It counts only if the writing succeeded, so
  // the first cause is the one logged.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) log_errno("write", path, err);
  return ok;
}

bool write_atomic(const std::string& path, std::string_view data) {
  static std::atomic<unsigned> counter{0};
  // Unique per process and call, so concurrent writers never share a temp file.
  std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  step("write temp", tmp);
  int fd = open_retry(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) {
    log_errno("write", path, errno);
    return false;
  }
  bool ok = write_all(fd, data);
  if (ok) step("fsync temp", tmp);
  // The data must reach the disk before the rename, or a crash could leave the final name on a
  // file with missing content.
  ok = ok && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) step("rename temp", path);
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  // Any failure up to the rename ends here: the temporary file goes and the target keeps its old
  // content.
  if (!ok) {
    ::unlink(tmp.c_str());
    log_errno("write", path, err);
    return false;
  }
  step("sync folder", path);
  // The new content is already in place, so a failed sync is logged but the write still counts as
  // done.
  if (!sync_dir(parent_of(path))) log_errno("sync directory of", path, errno);
  return true;
}

bool remove(const std::string& path) {
  step("remove", path);
  std::error_code ec;
  // A path that does not exist sets no error, so removing it succeeds.
  stdfs::remove(path, ec);
  if (ec) {
    log_failure("remove", path, ec.message());
    return false;
  }
  return true;
}

bool mkdirs(const std::string& path) {
  std::error_code ec;
  stdfs::create_directories(path, ec);
  std::error_code dir_ec;
  // Judged by the outcome, so a folder that was already there, or that another process has just
  // made, counts as success.
  if (stdfs::is_directory(path, dir_ec)) return true;
  log_failure("create directory", path, ec ? ec.message() : "a file is in the way");
  return false;
}

bool move(const std::string& from, const std::string& to) {
  step("move", from);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // The file system cannot refuse an overwrite in the kernel; check first instead.
    if (exists(to)) {
      log_errno("move", from + "\" to \"" + to, EEXIST);
      return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
  }
  // rename cannot cross file systems, so a regular file is copied and then removed at its old
  // place.
  if (err == EXDEV) {
    std::error_code ec;
    if (!stdfs::is_regular_file(from, ec)) {
      log_failure("move", from + "\" to \"" + to, "not a regular file on another file system");
      return false;
    }
    if (!copy_file_contents(from, to)) return false;
    if (!remove(from)) {
      // The source is still there, so the copy is taken back rather than leaving two files.
      remove(to);
      return false;
    }
    return true;
  }
  log_errno("move", from + "\" to \"" + to, err);
  return false;
}

// Overwrites an existing target in one step, unlike move. There is no copying fallback, so both
// paths must be on the same file system.
bool replace(const std::string& from, const std::string& to) {
  step("replace", to);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  log_errno("replace", to + "\" with \"" + from, errno);
  return false;
}

std::int64_t file_size(const std::string& path) {
  struct stat st {};
  // -1 keeps a missing path or a folder apart from an empty file, whose size is 0.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::vector<std::string> list(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  stdfs::directory_iterator it(dir, ec), end;
  if (ec) {
    // A missing folder gives an empty list without a warning.
    if (ec != std::errc::no_such_file_or_directory) log_failure("list", dir, ec.message());
    return names;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      log_failure("list", dir, ec.message());
      break;
    }
    std::error_code type_ec;
    // Links to regular files are listed too, since the test follows them; an entry whose type
    // cannot be read is left out.
    if (it->is_regular_file(type_ec)) names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, so sorting gives callers the same order each time.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace eng::fs
