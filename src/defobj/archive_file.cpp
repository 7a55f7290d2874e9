#include "defobj/archive_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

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

void (*archive_waitHook)(unsigned milliseconds) = nullptr;

namespace {

std::string systemFailure(const std::string& what) { return what + ": " + std::strerror(errno); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// A new file beside the archive is named so: the archive's name, this
// suffix and six characters that mkstemp chooses.
constexpr char NewFileSuffix[] = ".save.";
constexpr size_t NewFileUnique = 6;

// Waits one step while another program holds the lock: a person at the
// windows is answered meanwhile.
constexpr unsigned LockWaitStep = 50;  // milliseconds

void waitAStep() {
  if (archive_waitHook) {
    archive_waitHook(LockWaitStep);
  } else {
    const timespec pause = {0, LockWaitStep * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

// An exclusive lock on the file at the path, held while the object lives;
// a missing file's folder is locked in its place. The file that is there
// once the lock is held is the one locked: when another writer replaced
// it meanwhile, the new one is locked instead. A lock that another
// program keeps longer than archiveLockWait is not taken.
class ArchiveLock {
 public:
  std::string take(const std::string& path) {
    for (unsigned waited = 0;;) {
      struct stat before, held, now;
      const bool present = stat(path.c_str(), &before) == 0;
      fd = open(present ? path.c_str() : folderOf(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return systemFailure("cannot lock it");
      while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return systemFailure("cannot lock it");
        if (waited >= archiveLockWait)
          return "another program holds it (its lock was not released within " +
                 std::to_string(archiveLockWait / 1000) + " seconds)";
        waitAStep();
        waited += LockWaitStep;
      }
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

// Why this user may not write the file, empty when it may. A mode that
// allows no one to write holds for the superuser too.
std::string writeRefusal(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0) return {};
  if (!(status.st_mode & 0222)) return "it is read-only";
  return access(path, W_OK) == 0 ? std::string() : systemFailure("cannot write it");
}

// Files that saves killed before they were done (SIGKILL, a crash) left
// beside the archive: named as a new file is named, regular, and this
// user's. No save is writing one while the archive's lock is held.
void removeLeftovers(const std::string& target) {
  const std::string folder = folderOf(target);
  const std::string prefix = target.substr(target.rfind('/') + 1) + NewFileSuffix;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat status;
    if (name.size() == prefix.size() + NewFileUnique && name.compare(0, prefix.size(), prefix) == 0 &&
        std::all_of(name.begin() + prefix.size(), name.end(), [](unsigned char c) { return std::isalnum(c); }) &&
        fstatat(dirfd(dir), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == geteuid())
      unlinkat(dirfd(dir), name.c_str(), 0);
  }
  closedir(dir);
}

// The new file gets the owner, group and mode of the file it replaces (a
// new archive: the user's, with the mode the umask leaves), so that a save
// by another user, the superuser too, takes it from no one. Answers what
// kept them from being given.
std::string keepOwnerAndMode(int fd, const char* path) {
  struct stat former, made;
  if (stat(path, &former) != 0) {
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0 ? std::string() : systemFailure("cannot set the mode of the new file");
  }
  if (fstat(fd, &made) != 0) return systemFailure("cannot keep its owner and group");
  if ((made.st_uid != former.st_uid || made.st_gid != former.st_gid) && fchown(fd, former.st_uid, former.st_gid) != 0)
    return systemFailure("cannot keep its owner and group (user " + std::to_string(former.st_uid) + ", group " +
                         std::to_string(former.st_gid) + ")");
  // Set after the owner: a change of owner clears the set-id bits.
  return fchmod(fd, former.st_mode & 07777) == 0 ? std::string() : systemFailure("cannot keep its mode");
}

std::string writeBeside(const std::string& target, const std::string& text) {
  std::string temporary = target + NewFileSuffix + std::string(NewFileUnique, 'X');
  const SignalsHeld signalsHeld;
  removeLeftovers(target);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return systemFailure("cannot create a new file beside it");
  std::string failure = keepOwnerAndMode(fd, target.c_str());
  for (size_t done = 0; failure.empty() && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) done += n;
    else if (n == 0 || errno != EINTR) failure = systemFailure("cannot write it");
  }
  if (failure.empty() && fsync(fd) != 0) failure = systemFailure("cannot write it");
  if (close(fd) != 0 && failure.empty()) failure = systemFailure("cannot write it");
  if (failure.empty() && std::rename(temporary.c_str(), target.c_str()) != 0) failure = systemFailure("cannot replace it");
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
  failure = writeRefusal(target.c_str());
  if (!failure.empty()) return failure;
  const std::string text = compose(archive_read(target.c_str()), failure);
  return failure.empty() ? writeBeside(target, text) : failure;
}
