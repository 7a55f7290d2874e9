#include "defobj/archive_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "defobj/raise.h"

namespace {

std::string cannotRead(const char* path) {
  return std::string("cannot read archive ") + path + ": " + std::strerror(errno);
}

// The open descriptor of the regular file at the path, -1 when there is
// none, or -2 with the failure told. The open does not wait for a FIFO's
// writer.
int openRegular(const char* path, std::string& failure) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return -1;
    failure = cannotRead(path);
    return -2;
  }
  struct stat status = {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    failure = std::string("archive ") + path + (S_ISDIR(status.st_mode) ? " is a directory" : " is not a regular file");
    close(fd);
    return -2;
  }
  return fd;
}

}  // namespace

ArchiveRead archive_read(const char* path) {
  ArchiveRead result{ArchiveRead::Read, {}, {}};
  const int fd = openRegular(path, result.failure);
  if (fd < 0) {
    result.status = fd == -1 ? ArchiveRead::Missing : ArchiveRead::Failed;
    return result;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      result.text.append(buffer, n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      result = {ArchiveRead::Failed, {}, cannotRead(path)};
      break;
    }
  }
  close(fd);
  return result;
}

ArchiveRead archive_probe(const char* path) {
  ArchiveRead result{ArchiveRead::Read, {}, {}};
  const int fd = openRegular(path, result.failure);
  if (fd >= 0) close(fd);
  else result.status = fd == -1 ? ArchiveRead::Missing : ArchiveRead::Failed;
  return result;
}

bool archive_file_present(const char* path, const char* function) {
  const ArchiveRead file = archive_probe(path);
  if (file.status == ArchiveRead::Failed) raiseAt(LoadError, function, "> %s\n", file.failure.c_str());
  return file.status == ArchiveRead::Read;
}

namespace {

std::string systemFailure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// An exclusive lock on the file at the path, held while the object lives;
// a missing file's folder is locked in its place. The file that is there
// once the lock is held is the one locked: when another writer replaced
// it meanwhile, the new one is locked instead.
class ArchiveLock {
 public:
  std::string take(const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (;;) {
      struct stat before, held, now;
      const bool present = stat(path.c_str(), &before) == 0;
      const std::string locked = present ? path : folder.empty() ? "." : folder;
      fd = open(locked.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return systemFailure("cannot lock it");
      while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return systemFailure("cannot lock it");
      const bool presentNow = stat(path.c_str(), &now) == 0;
      if (present ? presentNow && fstat(fd, &held) == 0 && sameFile(held, now) : !presentNow) return {};
      close(fd);
      fd = -1;
    }
  }
  ~ArchiveLock() {
    if (fd >= 0) close(fd);
  }

 private:
  int fd = -1;
};

// The signals that end a program when a person or the system stops it
// wait while the new file exists beside the archive.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &former);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &former, nullptr); }

 private:
  sigset_t former;
};

// Whether the file's mode allows this user no writing, or no one at all
// (the superuser, who may write anyway, keeps to the mode too).
bool readOnly(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && (!(status.st_mode & 0222) || access(path, W_OK) != 0);
}

std::string writeBeside(const std::string& target, const std::string& text) {
  const char* path = target.c_str();
  std::string temporary = target + ".XXXXXX";
  const SignalsHeld signalsHeld;
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return systemFailure("cannot create a new file beside it");
  struct stat status;
  mode_t mode;
  if (stat(path, &status) == 0) {
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  std::string failure;
  for (size_t done = 0; failure.empty() && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) done += n;
    else if (n == 0 || errno != EINTR) failure = systemFailure("cannot write it");
  }
  if (failure.empty() && fsync(fd) != 0) failure = systemFailure("cannot write it");
  if (close(fd) != 0 && failure.empty()) failure = systemFailure("cannot write it");
  if (failure.empty() && std::rename(temporary.c_str(), path) != 0) failure = systemFailure("cannot replace it");
  if (!failure.empty()) unlink(temporary.c_str());
  return failure;
}

}  // namespace

std::string archive_replace(const char* link,
                            const std::function<std::string(const ArchiveRead& now, std::string& failure)>& compose) {
  // The link and its target never part.
  char* resolved = nullptr;
  struct stat status;
  if (lstat(link, &status) == 0 && S_ISLNK(status.st_mode) && !(resolved = realpath(link, nullptr)))
    return "it is a symbolic link to a missing file";
  const std::string target = resolved ? resolved : link;
  std::free(resolved);
  ArchiveLock lock;
  std::string failure = lock.take(target);
  if (!failure.empty()) return failure;
  if (readOnly(target.c_str())) return "it is read-only";
  const std::string text = compose(archive_read(target.c_str()), failure);
  return failure.empty() ? writeBeside(target, text) : failure;
}
