// The module registry and the object model's bootstrap.
#include "defobj/module.h"

#include <cstring>
#include <vector>

#include "defobj/Archiver.h"
#include "defobj/Class_s.h"
#include "misc/debugabort.h"
#include "misc/xmalloc.h"
#include "runtime/protocol.h"

// findModuleClasses fills this with the classes whose superclass is Module_super_. It runs before
// the init zone exists, so _obj_initAlloc takes the array from the heap.
Class* _obj_modules;
unsigned _obj_nmodules;
id _obj_programModule;  // the program has no module record of its own
// This is saved and restored around each implement hook, so nested module initializations leave it
// as they found it.
id _obj_implModule;
id arguments;

namespace {

// Bootstrap sets this first, so the _obj_initModule calls it makes do not start it again.
bool bootstrapped;
// Never destroyed: registered modules and classes outlive every static
// object.
auto& registeredModules = *new std::vector<ProgramModule_c*>;  // in registration order
auto& localClasses = *new std::vector<Class>;                  // classes made at run time

[[noreturn]] void badSymbolTable() { debugabort("Program", 260, "_obj_initModule"); }

// Each name that is not a marker takes the next variable address. A marker's second letter picks
// the class: S for Symbol, W for Warning, E for Error; any other letter aborts, and so does a
// table that does not open with a marker. An absent or empty table makes nothing.
void makeSymbols(ProgramModule_c* module) {
  const char* const* names = module->symbolNames;
  if (!names || !*names) return;
  if (**names != '0') badSymbolTable();
  id** variable = module->symbols;
  id kind = nil;
  for (; *names; names++) {
    const char* name = *names;
    if (name[0] == '0') {
      switch (name[1]) {
        case 'S': kind = Symbol; break;
        case 'W': kind = Warning; break;
        case 'E': kind = Error; break;
        default: badSymbolTable();
      }
      continue;
    }
    if (!*variable) badSymbolTable();  // more names than variables
    **variable++ = msg::create_setName(kind, _obj_initZone, name);
  }
}

bool adopts(const Type_c* type, const char* protocol) {
  for (const char* const* s = type->supertypes; s && *s; s++)
    if (std::strcmp(*s, protocol) == 0) return true;
  return false;
}

// Each static record becomes a Type_c of the init zone, owned by the module. A CREATABLE or
// RETURNABLE type gets Creating as a placeholder that bindImplementations replaces. Until then the
// type variable holds the record itself; Zone, for example, points at its Type_c until Zone_c's
// creating phase is bound.
void makeTypes(ProgramModule_c* module) {
  for (id* entry = module->types; entry && *entry; entry++) {
    auto* type = static_cast<Type_c*>(*entry);
    type->isa = static_cast<Class>(id_Type_c);
    type->zbits = reinterpret_cast<zbits_t>(_obj_initZone);
    type->owner = module;
    if (adopts(type, "CREATABLE") || adopts(type, "RETURNABLE")) type->implementation = Creating;
    *type->typeID = type;
    // A type is also a protocol: what it adopts holds for every type that
    // adopts it, whether a class implements it or not.
    protocol_adopt_names(objc_get_protocol(type->name), type->supertypes);
  }
}

// A second claim on a class raises InternalError. For a class already split into phases at
// bootstrap, the class variable moves to its using phase.
void claimClasses(ProgramModule_c* module) {
  for (id** classID = module->classes; classID && *classID; classID++) {
    const Class cls = static_cast<Class>(**classID);
    classData_t data = _obj_getClassData(cls);
    if (data->owner)
      msg::raiseEvent(InternalError, "\r", "_obj_initModule", "Program", 312,
                      "> class %s already belongs to module %s\n", cls->name,
                      static_cast<ProgramModule_c*>(data->owner)->name);
    data->owner = module;
    data->classID = *classID;
    // A class split at bootstrap shows its using class like the others.
    if (data->initialPhase) **classID = usingPhaseOf(cls);
  }
}

// A type named as implemented by creatable classes takes the first phase
// class of the one that has a creating phase.
void bindImplementations(ProgramModule_c* module) {
  // The module's implement hook sets typeImplemented. A type still at Creating takes the class's
  // creating phase as both its implementation and its type variable. Another class for an already
  // bound type raises SourceMessage. A type with no implementation is left as it is.
  for (id** classID = module->classes; classID && *classID; classID++) {
    const Class cls = static_cast<Class>(**classID);
    auto* type = static_cast<Type_c*>(_obj_getClassData(cls)->typeImplemented);
    const Class first = creatingPhaseOf(cls);
    if (!type || !first) continue;
    if (type->implementation == Creating) {
      type->implementation = *type->typeID = first;
    } else if (type->implementation) {
      raiseAt(SourceMessage, "_obj_initModule",
              "initModule(): more than one class specified as implementation\n"
              "for Creating phase of type %s\n(classes include %s and %s)\n",
              type->name, reinterpret_cast<CreatedClass_s*>(type->implementation)->definingClass->name,
              cls->name);
    }
  }
}

// While collecting, this counts every class of the runtime into _obj_nclasses.
void findModuleClasses() {
  const Class base = objc_get_class("Module_super_");
  std::vector<Class> modules;
  void* state = nullptr;
  _obj_nclasses = 0;
  while (Class cls = objc_next_class(&state)) {
    _obj_nclasses++;
    if (cls->superclass == base) modules.push_back(cls);
  }
  _obj_nmodules = modules.size();
  _obj_modules = static_cast<Class*>(_obj_initAlloc(modules.size() * sizeof(Class)));
  std::memcpy(_obj_modules, modules.data(), modules.size() * sizeof(Class));
  for (Class module : modules) msg::initialize(module);
}

id makePhaseSymbol(const char* name) { return msg::create_setName(id_Symbol_c, _obj_initZone, name); }

void bootstrap() {
  bootstrapped = true;
  findModuleClasses();

  // The init zone is zeroed and given Zone_c by hand. The phase symbols are then made straight
  // from Symbol_c, because the Symbol variable is not set yet.
  const Class zoneClass = static_cast<Class>(id_Zone_c);
  _obj_initZone = static_cast<id>(_obj_initAlloc(zoneClass->instanceSize));
  _obj_initZone->isa = zoneClass;
  Creating = makePhaseSymbol("Creating");
  Setting = makePhaseSymbol("Setting");
  Using = makePhaseSymbol("Using");
  CreatingOnly = makePhaseSymbol("CreatingOnly");
  UsingOnly = makePhaseSymbol("Using");

  _obj_xerror = _obj_xdebug = stderr;

  // Splitting Error_c splits the symbol classes above it, down to
  // Customize_s. The phase symbols, made before there was a using class,
  // join it.
  _obj_splitPhases(static_cast<Class>(id_Error_c));
  for (id phase : {Creating, Setting, Using, CreatingOnly, UsingOnly})
    phase->isa = usingPhaseOf(static_cast<Class>(id_Symbol_c));
  // makeSymbols creates with these three variables, so they must be set before defobj's module is
  // initialized.
  Symbol = _obj_getClassData(static_cast<Class>(id_Symbol_c))->initialPhase;
  Warning = _obj_getClassData(static_cast<Class>(id_Warning_c))->initialPhase;
  Error = _obj_getClassData(static_cast<Class>(id_Error_c))->initialPhase;

  // Defobj comes first because its initialization binds the Zone variable that the creations below
  // send to.
  _obj_initModule(&_defobj_);
  _obj_globalZone = msg::create(Zone, _obj_initZone);
  _obj_sessionZone = msg::create(Zone, _obj_initZone);
  _obj_scratchZone = msg::create(Zone, _obj_initZone);
  // The zone is made in two steps so its fixed-root flag is set before createEnd.
  _obj_GCFixedRootZone = msg::createBegin(Zone, _obj_initZone);
  msg::setGCFixedRootFlag(_obj_GCFixedRootZone, YES);
  _obj_GCFixedRootZone = msg::createEnd(_obj_GCFixedRootZone);
  _obj_initModule(&_collections_);
}

}  // namespace

void* _obj_initAlloc(size_t size) {
  if (!_obj_initZone) return xcalloc(1, size);
  void* block = msg::allocBlock(_obj_initZone, size);
  std::memset(block, 0, size);
  return block;
}

// A module whose isa is set is already initialized. Symbols, types and class ownership come first
// so the implement hook can name the types each class implements. bindImplementations needs those
// names, and initialize runs last, on a bound module.
void _obj_initModule(ProgramModule_c* module) {
  if (!bootstrapped) bootstrap();
  if (module->isa) return;
  module->isa = static_cast<Class>(id_ProgramModule_c);
  module->owner = _obj_programModule;
  registeredModules.push_back(module);

  makeSymbols(module);
  makeTypes(module);
  claimClasses(module);
  const id outer = _obj_implModule;
  _obj_implModule = module;
  if (module->implement) module->implement();
  _obj_implModule = outer;
  bindImplementations(module);
  if (module->initialize) module->initialize();
}

void _obj_answersType(id cls, id type) {
  class_add_protocol(static_cast<Class>(cls), objc_get_protocol(static_cast<Type_c*>(type)->name));
}

// Modules are searched in registration order, so the first type with that name wins. The answer is
// the bound class once the type is bound, and the type record before that.
id defobj_lookup_type(const char* name) {
  if (!name) return nil;
  for (ProgramModule_c* module : registeredModules)
    for (id* entry = module->types; entry && *entry; entry++) {
      auto* type = static_cast<Type_c*>(*entry);
      if (std::strcmp(type->name, name) == 0) return *type->typeID;
    }
  return nil;
}

// Types are searched first, then classes made at run time in registration order.
Class findTypeOrLocalClass(const char* name) {
  if (id type = defobj_lookup_type(name)) return static_cast<Class>(type);
  for (Class cls : localClasses)
    if (std::strcmp(cls->name, name) == 0) return cls;
  return nil;
}

void registerLocalClass(Class cls) { localClasses.push_back(cls); }

// From here on, the runtime's class lookup by name goes through the types and the run-time
// classes.
void initDefobj(id args) {
  arguments = args;
  _objc_lookup_class = findTypeOrLocalClass;
  _obj_initArchivers();
}
