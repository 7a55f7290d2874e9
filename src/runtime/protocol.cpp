#include "runtime/protocol.h"

#include <string>
#include <unordered_map>
#include <vector>

struct objc_protocol {
  std::string name;
  std::vector<Protocol*> adopted;
};

namespace {

// Never destroyed: protocols outlive every static object. A class's list
// is found through its class number, as the runtime keeps everything else
// of a class beside its record. A declared type is found through its
// class's name, since it may be declared before the class is resolved.
struct ProtocolTable {
  std::unordered_map<std::string, Protocol*> byName;
  std::unordered_map<unsigned long, std::vector<Protocol*>> byClass;
  std::unordered_map<std::string, Protocol*> declaredTypes;
};

ProtocolTable& table() {
  static ProtocolTable& t = *new ProtocolTable;
  return t;
}

void addOnce(std::vector<Protocol*>& list, Protocol* protocol) {
  for (Protocol* p : list)
    if (p == protocol) return;
  list.push_back(protocol);
}

}  // namespace

Protocol* objc_get_protocol(const char* name) {
  Protocol*& protocol = table().byName[name];
  if (!protocol) protocol = new Protocol{name, {}};
  return protocol;
}

const char* protocol_get_name(const Protocol* protocol) { return protocol->name.c_str(); }

void protocol_add_protocol(Protocol* protocol, Protocol* adopted) { addOnce(protocol->adopted, adopted); }

BOOL protocol_conforms_to(const Protocol* protocol, const Protocol* other) {
  if (protocol == other) return YES;
  for (const Protocol* adopted : protocol->adopted)
    if (protocol_conforms_to(adopted, other)) return YES;
  return NO;
}

void protocol_adopt_names(Protocol* protocol, const char* const* names) {
  for (; names && *names; names++) protocol_add_protocol(protocol, objc_get_protocol(*names));
}

void class_add_protocol(Class cls, Protocol* protocol) { addOnce(table().byClass[class_get_number(cls)], protocol); }

BOOL class_conforms_to(Class cls, const Protocol* protocol) {
  const ProtocolTable& t = table();
  for (Class c = cls; c; c = c->superclass) {
    const auto declared = t.declaredTypes.find(c->name);
    if (declared != t.declaredTypes.end() && protocol_conforms_to(declared->second, protocol)) return YES;
    const auto it = t.byClass.find(class_get_number(c));
    if (it == t.byClass.end()) continue;
    for (const Protocol* adopted : it->second)
      if (protocol_conforms_to(adopted, protocol)) return YES;
  }
  return NO;
}

void objc_declare_types(std::initializer_list<objc_type_declaration> types) {
  for (const objc_type_declaration& type : types) {
    Protocol* protocol = objc_get_protocol(type.name);
    for (const char* adopted : type.adopts) protocol_add_protocol(protocol, objc_get_protocol(adopted));
    table().declaredTypes[type.name] = protocol;
  }
}
