// The object model's module: its globals, symbols, types and classes, and
// the library start-up.
#include "collections/collections.h"
#include "defobj/module.h"
#include "defobj/symbols.h"

// These are made by bootstrap, which builds _obj_initZone by hand because no zone can be created
// before one exists.
id _obj_globalZone, _obj_sessionZone, _obj_scratchZone, _obj_GCFixedRootZone, _obj_initZone;
// Bootstrap sets both this and _obj_xdebug to stderr.
FILE* _obj_xerror;
FILE* _obj_xdebug;

// These are made by bootstrap before any module. A type whose implementation is still Creating is
// waiting for bindImplementations to install a class.
id Creating, Setting, Using, CreatingOnly, UsingOnly;

// Each list below is expanded several times: once to define the variables, then into the address
// table and into the name table. A name added here therefore lands in both tables at the same
// place, which makeSymbols needs because it pairs them one by one.
#define DEFOBJ_WARNINGS(X) \
  X(WarningMessage) X(ResourceAvailability) X(LibraryUsage) X(DefaultAssumed) X(ObsoleteFeature) \
  X(ObsoleteMessage) X(SaveWarning)
#define DEFOBJ_ERRORS(X)                                                                      \
  X(SourceMessage) X(NotImplemented) X(SubclassMustImplement) X(InvalidCombination)           \
  X(InvalidOperation) X(InvalidArgument) X(CreateSubclassing) X(CreateUsage) X(OutOfMemory)   \
  X(InvalidAllocSize) X(InternalError) X(BlockedObjectAlloc) X(BlockedObjectUsage)            \
  X(ProtocolViolation) X(LoadError) X(SaveError)
#define DEFOBJ_PLAIN_SYMBOLS(X)                                                               \
  X(t_ByteArray) X(t_LeafObject) X(t_PopulationObject) X(LanguageCOM) X(LanguageJS)           \
  X(LanguageJava) X(LanguageObjc)

// (type variable, adopted types and protocols)
#define DEFOBJ_TYPES(X)                                                                       \
  X(DefinedObject, ()) X(Zone, ("CREATABLE")) X(Symbol, ("CREATABLE"))                        \
  X(EventType, ("Symbol")) X(Warning, ("CREATABLE", "EventType"))                            \
  X(Error, ("CREATABLE", "Warning")) X(Arguments, ("CREATABLE")) X(Archiver, ())             \
  X(LispArchiver, ("CREATABLE", "Archiver")) X(HDF5Archiver, ("CREATABLE", "Archiver"))      \
  X(HDF5, ("CREATABLE")) X(HDF5CompoundType, ("CREATABLE")) X(FCall, ("CREATABLE"))          \
  X(FArguments, ("CREATABLE")) X(CreatedClass, ()) X(BehaviorPhase, ("CreatedClass"))

// claimClasses gives every class listed here to this module, and raises InternalError if another
// module has already claimed one.
#define DEFOBJ_MODULE_CLASSES(X)                                                              \
  X(Object_s) X(Customize_s) X(CreateDrop_s) X(CreateDrop) X(CreateBy_c) X(Create_bycopy)     \
  X(Create_bysend) X(Create_byboth) X(Class_s) X(CreatedClass_s) X(BehaviorPhase_s) X(Zone_c) \
  X(ComponentZone_c) X(Symbol_c) X(EventType_c) X(Warning_c) X(Error_c) X(Type_c)             \
  X(ProgramModule_c) X(FArguments_c) X(FCall_c) X(Arguments_c)         \
  X(Archiver_c) X(LispArchiver_c) X(HDF5Archiver_c) X(Application) X(HDF5_c) X(HDF5CompoundType_c)

DEFOBJ_WARNINGS(MODULE_VARIABLE)
DEFOBJ_ERRORS(MODULE_VARIABLE)
DEFOBJ_PLAIN_SYMBOLS(MODULE_VARIABLE)
DEFOBJ_TYPES(TYPE_VARIABLE)
DEFOBJ_MODULE_CLASSES(MODULE_CLASS_VARIABLE)

TYPE_TABLE(defobjTypes, DEFOBJ_TYPES)

namespace {

// These are the null-terminated addresses of the symbol variables, in the order of the names below
// without their markers. A name opening with "0" is a marker whose second letter (W, E or S) picks
// the class of the names after it, so WarningMessage is made a Warning and SaveError an Error.
id* defobjSymbols[] = {DEFOBJ_WARNINGS(MODULE_SYMBOL_ADDRESS) DEFOBJ_ERRORS(MODULE_SYMBOL_ADDRESS)
                           DEFOBJ_PLAIN_SYMBOLS(MODULE_SYMBOL_ADDRESS) nullptr};
const char* const defobjSymbolNames[] = {"0Warning", DEFOBJ_WARNINGS(MODULE_SYMBOL_NAME) "0Error",
                                         DEFOBJ_ERRORS(MODULE_SYMBOL_NAME) "0Symbol",
                                         DEFOBJ_PLAIN_SYMBOLS(MODULE_SYMBOL_NAME) nullptr};
// claimClasses walks this table up to its null entry.
id* defobjClasses[] = {DEFOBJ_MODULE_CLASSES(MODULE_CLASS_ADDRESS) nullptr};

// _obj_initModule runs this after the module's types and classes are made and claimed.
// setTypeImplemented records which type a class implements. bindImplementations then gives each
// type still marked Creating, as every CREATABLE one is, its class's creating phase. The last
// three types adopt no CREATABLE, so their classes only answer the type's protocol.
void implementTypes() {
  msg::setTypeImplemented(id_Zone_c, Zone);
  msg::setTypeImplemented(id_Symbol_c, Symbol);
  msg::setTypeImplemented(id_Warning_c, Warning);
  msg::setTypeImplemented(id_Error_c, Error);
  msg::setTypeImplemented(id_FCall_c, FCall);
  msg::setTypeImplemented(id_FArguments_c, FArguments);
  msg::setTypeImplemented(id_Arguments_c, Arguments);
  msg::setTypeImplemented(id_LispArchiver_c, LispArchiver);
  msg::setTypeImplemented(id_HDF5Archiver_c, HDF5Archiver);
  msg::setTypeImplemented(id_HDF5_c, HDF5);
  msg::setTypeImplemented(id_HDF5CompoundType_c, HDF5CompoundType);
  _obj_answersType(id_Object_s, DefinedObject);
  _obj_answersType(id_EventType_c, EventType);
  _obj_answersType(id_Archiver_c, Archiver);
}

// This is the module's initialize hook. _obj_initModule runs it last, so the error symbols whose
// texts it sets already exist.
void setDefaultMessages() {
  msg::setMessageString(InvalidCombination,
                        "> Customization messages sent to a type are incompatible with each other\n"
                        "> or with other requirements of the type.\n");
  msg::setMessageString(InvalidArgument, "> Invalid argument value passed in call.\n");
  msg::setMessageString(OutOfMemory, "> No more memory available from the system.  Value of sbrk: %0#8x\n");
  msg::setMessageString(InvalidAllocSize,
                        "> Requested allocation size must be at least one byte.\n"
                        "> (Requested allocation size was zero.)\n");
  msg::setMessageString(BlockedObjectAlloc,
                        "> The requested operation is defined by the runtime's root class, but it\n"
                        "> is blocked: its default implementation does not fit the zone-based\n"
                        "> allocation of the object-model library.\n"
                        "> Objects of that library are allocated, freed or copied with one of\n"
                        "> the messages create:, createBegin:/createEnd, drop or copy: instead\n"
                        "> of the root class's own messages.\n");
  msg::setMessageString(BlockedObjectUsage,
                        "> The requested operation is implemented by the runtime's root class, but\n"
                        "> it is blocked because it is not part of the standard public view of\n"
                        "> the object-model library.\n"
                        "> The library's documentation describes that view and gives\n"
                        "> equivalents for most messages of the root class.\n"
                        "> This error goes away when the library is built without the\n"
                        "> compile-time option that turns these errors on.\n");
  msg::setMessageString(ProtocolViolation, "> This object does not comply with an expected protocol\n");
}

}  // namespace

MODULE_CLASS(defobj, DEFOBJ_MODULE_CLASSES)

ProgramModule_c _defobj_{{}, "defobj", nil, nil, defobjTypes, defobjSymbols, defobjSymbolNames,
                         defobjClasses, &implementTypes, &setDefaultMessages};

// The first _obj_initModule call runs bootstrap, which itself initializes both defobj and
// collections. Both calls here therefore find their module already marked and return. Classes must
// be registered and the runtime started before bootstrap walks the classes.
void initModules() {
  collections_register_classes();
  __objc_exec_class_for_all_initial_modules();
  _obj_initModule(&_defobj_);
  _obj_initModule(&_collections_);
}
