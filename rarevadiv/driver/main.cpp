// The program's entry point: starts the toolkit, builds the top-level brood
// for the chosen mode and runs it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "defobj/Archiver.h"
#include "defobj/archiving_messages.h"
#include "driver/WarmlingBatchBrood.h"
#include "driver/messages.h"
#include "model/warmling_model.h"
#include "startup/BroodEnvironment.h"

DECLARE_CLASS_REGISTRATION(WarmlingBatchBrood);
DECLARE_CLASS_REGISTRATION(WarmlingObserverBrood);

namespace {

// A standard stream that the caller closed would give its number to the
// next file opened, and what is printed would land in that file: /dev/null
// holds the number instead. Answers whether the standard output was closed.
bool holdClosedStandardStreams() {
  bool outputClosed = false;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    outputClosed = outputClosed || fd == STDOUT_FILENO;
    // The lowest free number: this one, as those before it are open.
    open("/dev/null", O_RDWR);
  }
  return outputClosed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool outputClosed = holdClosedStandardStreams();
  warmling_register_classes();
  objc_register_WarmlingBatchBrood();
  objc_register_WarmlingObserverBrood();
  _initBrood_(argc, argv, "rarevadiv", "2.1.1", "rarevadiv-maintainers@brood.invalid", Nil, nullptr,
              nullptr, NO, NO);
  if (outputClosed && !broodGUIMode) {
    errno = EBADF;
    standardOutputFailed("main");
  }
  id top;
  if (broodGUIMode) {
    top = msg::createBegin(objc_get_class("WarmlingObserverBrood"), _obj_globalZone);
    msg::setWindowGeometryRecordName(top, "theTopLevelBrood");
    top = msg::createEnd(top);
  } else {
    top = archivedBrood(_obj_globalZone, "batchBrood", "WarmlingBatchBrood", "main");
  }
  msg::buildObjects(top);
  msg::buildActions(top);
  msg::activateIn(top, nil);
  msg::go(top);
  return 0;
}
