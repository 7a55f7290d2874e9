// Registration of every class of the lattices library, before start-up.
#include "runtime/protocol.h"
#include "runtime/registration.h"
#include "space/space.h"

// The library's classes, listed once: the list is expanded below to declare each class's
// registration and again to register each class, so the two expansions cover the same classes.
#define SPACE_CLASSES(X) X(Discrete2d) X(Grid2d) X(DblBuffer2d) X(Ca2d) X(Diffuse2d)

#define DECLARE(cls) DECLARE_CLASS_REGISTRATION(cls);
SPACE_CLASSES(DECLARE)
#undef DECLARE

void space_register_classes() {
  // Registers the random library's classes before this library's own classes.
  random_register_classes();
#define REGISTER(cls) objc_register_##cls();
  SPACE_CLASSES(REGISTER)
#undef REGISTER
  objc_declare_types({{"Discrete2d", {"BroodObject", "GridData"}},
                      {"DblBuffer2d", {"Discrete2d"}},
                      {"Ca2d", {"DblBuffer2d"}},
                      {"Grid2d", {"Discrete2d"}},
                      {"Diffuse2d", {}}});
}
