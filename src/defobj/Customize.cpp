// Customization of a type: customizeBegin: prepares an object, its
// createEnd chooses a create-by action, customizeEnd saves the action in a
// CreateBy_c record that later create: messages run.
#include <cstring>

#include "defobj/Class_s.h"
#include "defobj/CreateBy.h"
#include "defobj/CreateDrop.h"
#include "defobj/address.h"
#include "defobj/module.h"

namespace {

// While a customization is open, the prepared object's class is a private
// copy of its class: CLS_CUSTOMIZING set, the record in filler. The copy
// is a block of the zone rather than an object of its population, since it
// is a class record.
BehaviorPhase_s* privateClass(id object) { return reinterpret_cast<BehaviorPhase_s*>(object->isa); }
// The CLS_CUSTOMIZING bit is read from the object's current class, so this holds only from
// beginCustomizing until customizeEnd restores the original class or releases the object.
bool customizing(id object) { return object->isa->info & CLS_CUSTOMIZING; }
// Meaningful only while customizing: for an ordinary class, filler does not hold a record.
CreateBy_c* recordOf(id object) { return static_cast<CreateBy_c*>(privateClass(object)->filler); }

// The record remembers the class from before customization until
// customizeEnd.
void beginCustomizing(id object, id zone) {
  const Class original = object->isa;
  // The record starts with class id_CreateBy_c; customizeEnd takes that class still being there to
  // mean that no createBy action was chosen.
  auto* record = static_cast<CreateBy_c*>(msg::allocIVars(zone, static_cast<Class>(id_CreateBy_c)));
  record->implementedType = original;
  auto* copy = static_cast<BehaviorPhase_s*>(msg::allocBlock(zone, sizeof(BehaviorPhase_s)));
  // Zeroing first, then copying only an objc_class-sized prefix, leaves the BehaviorPhase_s fields
  // past that prefix zero, except the ones set next.
  std::memset(static_cast<void*>(copy), 0, sizeof(BehaviorPhase_s));
  std::memcpy(static_cast<void*>(copy), original, sizeof(objc_class));
  copy->nextPhase = _obj_getNextPhase(original);
  copy->info |= CLS_CUSTOMIZING;
  copy->filler = record;
  object->isa = reinterpret_cast<Class>(copy);
}

// Every setCreateBy... and setRecustomize step passes through here, so calling one outside an open
// customization raises CreateUsage.
CreateBy_c* openRecord(id object, const char* function) {
  if (!customizing(object))
    raiseAt(CreateUsage, function,
            "> class %s: customizeEnd must follow customizeBegin\n"
            "> (If classes coded properly, error raised by a createBy... macro\n"
            "> in a createEnd method.)\n",
            object->isa->name);
  return recordOf(object);
}

// Counts the colons in the selector's name: "create:" gives 1, "createBegin:with:" gives 2, "copy"
// gives 0.
int argumentCount(SEL sel) {
  int count = 0;
  for (const char* c = sel_get_name(sel); *c; c++) count += *c == ':';
  return count;
}

void setAction(CreateBy_c* record, id action, SEL sel, id receiver) {
  // The record's class becomes the action class itself, so later create: messages sent to the
  // record run that action.
  record->isa = static_cast<Class>(action);
  record->createMessage = sel;
  record->createReceiver = receiver;
}

// Releases the prepared object the way its zone allocated it.
void releasePrepared(Object_s* object) {
  // A prepared object allocated as a component is freed as one; any other is freed with plain
  // freeIVars.
  if (object->zbits & BitComponentAlloc) msg::freeIVarsComponent(object->getZone(), object);
  else msg::freeIVars(object->getZone(), object);
}

}  // namespace

// Every concrete class supplies its own createBegin:.
id Customize_s::createBegin(Class cls, id) {
  // Raises; the nil is returned only if subclassResponsibility comes back.
  msg::subclassResponsibility(cls, msg::createBegin.sel);
  return nil;
}

id Customize_s::customizeBegin(Class cls, id zone) {
  // The prepared object comes from the zone's component zone, while the record and the class copy
  // come from zone itself.
  id object = msg::createBegin(cls, msg::getComponentZone(zone));
  // A nil from createBegin: is passed back with nothing customized.
  if (object) beginCustomizing(object, zone);
  return object;
}

id Customize_s::customizeBeginEnd(Class cls, id zone) {
  auto* type = static_cast<CreateBy_c*>(msg::customizeEnd(msg::customizeBegin(cls, zone)));
  if (type) type->implementedType = cls;
  return type;
}

void Customize_s::setTypeImplemented(Class cls, id type) {
  Object_s::setTypeImplemented(cls, type);
  _obj_splitPhases(cls);
}

id Customize_s::customizeEnd() {
  if (!customizing(this))
    raiseAt(CreateUsage, "-[Customize(s) _customizeEnd]",
            "> class %s: customizeEnd may only follow customizeBegin\n", isa->name);
  // The copy, the record and the original class are captured before createEnd runs, so the copy
  // can be freed and the class restored afterwards.
  BehaviorPhase_s* copy = privateClass(this);
  CreateBy_c* record = recordOf(this);
  const Class original = record->implementedType;
  // createEnd is expected to call one of the setCreateBy steps, which replace the record's class
  // with an action class.
  msg::createEnd(this);

  const Class action = record->isa;
  if (action == static_cast<Class>(id_CreateBy_c))
    raiseAt(CreateSubclassing, "-[Customize(s) _customizeEnd]",
            "> class %s: createEnd did not select a createBy action when called by\n"
            "> customizeEnd to save a customization\n",
            original->name);
  // By action: id_Create_bycopy only copies, id_Create_bysend only sends, and any other, such as
  // id_Create_byboth, does both.
  const bool sends = action != static_cast<Class>(id_Create_bycopy);
  const bool copies = action != static_cast<Class>(id_Create_bysend);
  // Checked here so that an invalid selector is reported when the customization is saved, not at
  // the first create:.
  if (sends && !msg::respondsTo(record->createReceiver, record->createMessage)) {
    char text[ObjectIDTextSize];
    raiseAt(CreateSubclassing, "-[Customize(s) _customizeEnd]",
            "> class %s, setCreateByMessage: or setCreateByMessage:to:\n"
            "> receiver object: %s\n"
            "> message selector name: \"%s\"\n"
            "> message selector not valid for receiver\n",
            original->name, record->createReceiver ? formatObjectID(text, record->createReceiver) : "nil",
            sel_get_name(record->createMessage));
  }

  // A prepared object is no longer needed when the action copies some other template. When it is
  // the receiver or template itself, or the action only sends, it is kept and given back its
  // class.
  if (copies && record->createReceiver != this) {
    releasePrepared(this);
  } else {
    // The class is restored only if it still points at the private copy.
    if (isa == reinterpret_cast<Class>(copy)) isa = original;
    // The saved template or receiver is the record's own: its drop
    // releases it.
    if (record->createReceiver == this) record->zbits |= BitInternalAlloc;
  }
  // The method is looked up once, so later create: messages call the cached implementation.
  if (sends) record->createMethod = objc_msg_lookup(record->createReceiver, record->createMessage);

  // The copy was allocated from the same zone as the record in beginCustomizing.
  msg::freeBlock_blockSize(record->getZone(), copy, sizeof(BehaviorPhase_s));
  // During customization this field held the original class; the saved record keeps it empty.
  record->implementedType = nil;
  return record;
}

id Customize_s::customizeCopy(id zone) {
  if (!customizing(this))
    raiseAt(CreateUsage, "-[Customize(s) _customizeCopy:]",
            "> class %s: customizeCopy must follow customizeBegin\n", isa->name);
  // The copy first gets the original class, then its own private class and record, so the two
  // customizations go on separately.
  id object = msg::copyIVars(zone, this);
  object->isa = recordOf(this)->implementedType;
  beginCustomizing(object, zone);
  return object;
}

void Customize_s::_setCreateByCopy_() {
  // The prepared object itself becomes the template, and no message is sent.
  setAction(openRecord(this, "-[Customize(s) __setCreateByCopy_]"), id_Create_bycopy, nullptr, this);
}

void Customize_s::_setCreateByMessage_to(SEL sel, id receiver) {
  CreateBy_c* record = openRecord(this, "-[Customize(s) __setCreateByMessage_:to:]");
  // The sent message must take exactly one argument, the zone that create: receives.
  if (argumentCount(sel) != 1)
    raiseAt(CreateSubclassing, "-[Customize(s) __setCreateByMessage_:to:]",
            "> class %s: setCreateByMessage:to: message selector name: \"%s\"\n"
            "> message selector must accept one argument (for create zone)\n",
            isa->name, sel_get_name(sel));
  setAction(record, id_Create_bysend, sel, receiver);
}

void Customize_s::_setCreateByMessage_toCopy(SEL sel, id original) {
  CreateBy_c* record = openRecord(this, "-[Customize(s) __setCreateByMessage_:toCopy:]");
  // The message sent to each copy may take zero or one argument.
  if (argumentCount(sel) > 1)
    raiseAt(CreateSubclassing, "-[Customize(s) __setCreateByMessage_:toCopy:]",
            "> class %s: setCreateByMessage:to: message selector name: \"%s\"\n"
            "> message selector must accept at most one argument\n",
            isa->name, sel_get_name(sel));
  setAction(record, id_Create_byboth, sel, original);
}

void Customize_s::_setRecustomize_(id receiver) {
  CreateBy_c* record = openRecord(this, "-[Customize(s) __setRecustomize_:]");
  // The recustomize receiver must answer createBegin:, since it is asked to begin a new
  // customization.
  if (!msg::respondsTo(receiver, msg::createBegin.sel))
    raiseAt(InvalidArgument, "-[Customize(s) __setRecustomize_:]",
            "> setRecustomize receiver argument does not respond to createBegin:\n");
  record->recustomize = receiver;
}
