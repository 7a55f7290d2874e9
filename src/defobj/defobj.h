// The object model's globals: zones, streams, module bookkeeping and the
// type variables, each holding the class to send createBegin: to.
#pragma once

#include <cstdio>

#include "defobj/messages.h"
#include "defobj/raise.h"
#include "defobj/symbols.h"
#include "defobj/types.h"

extern id _obj_globalZone, _obj_sessionZone, _obj_scratchZone, _obj_GCFixedRootZone, _obj_initZone;
extern FILE* _obj_xerror;
extern FILE* _obj_xdebug;
extern BOOL _obj_debug;
// Set by a graphical front end to show the message of each warning raised
// to the person at the windows too (the report on _obj_xerror stays as it
// is); null when nobody listens. It gets the warning's name and message.
extern void (*_obj_warningHook)(const char* warning, const char* message);
// Set by a caller that can take an error back (a call a person made from a
// probe display) for the time of that call: the report is printed as
// usual, then the hook gets the error's name and message instead of the
// process ending. It does not return.
extern void (*_obj_errorHook)(const char* error, const char* message);
inline constexpr unsigned char _obj_fillalloc = 0xAA;
inline constexpr unsigned char _obj_fillfree = 0xFF;

// Public types of the object model.
extern id DefinedObject, Zone, Symbol, EventType, Warning, Error, Arguments, Archiver, LispArchiver,
    HDF5Archiver, HDF5, HDF5CompoundType, FCall, FArguments, CreatedClass, BehaviorPhase;

// Library start-up for a program or test that uses the object model and
// collections: registers every class, starts the runtime and bootstraps the
// modules. Safe to call more than once.
void defobj_register_classes();
void initModules();
