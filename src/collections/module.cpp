// The collections module: its globals, symbols, types and classes.
#include "collections/collections.h"
#include "defobj/module.h"

// An X-macro list that is expanded several times below, so that each symbol gets a global
// variable, an entry in the address table and an entry in the name table, always in this order.
#define COLLECTIONS_SYMBOLS(X) X(Start) X(End) X(Between) X(Removed) X(Member)
// The error symbols are expanded right after the plain symbols in both tables. Adding an error
// here therefore adds a variable, an address and a name together.
#define COLLECTIONS_ERRORS(X)                                                                 \
  X(OffsetOutOfRange) X(NoMembers) X(AlreadyAtEnd) X(AlreadyAtStart) X(InvalidIndexLoc)       \
  X(InvalidLocSymbol)

// (type variable, adopted types and protocols)
#define COLLECTIONS_TYPES(X)                                                                  \
  X(Offsets, ()) X(ForEach, ()) X(ForEachKey, ()) X(Index, ("DefinedObject", "Drop"))         \
  X(PermutedIndex, ("CREATABLE", "Index"))                                                    \
  X(Collection, ("Create", "SetInitialValue", "Copy", "Drop", "Offsets", "ForEach"))          \
  X(DefaultMember, ()) X(MemberBlock, ())                                                     \
  X(Array, ("CREATABLE", "Collection", "DefaultMember", "MemberBlock", "Serialization"))      \
  X(ListIndex, ("Index")) X(List, ("CREATABLE", "Collection", "Serialization"))               \
  X(CompareFunction, ()) X(KeyedCollection, ("Collection", "ForEachKey"))                     \
  X(KeyedCollectionIndex, ("Index")) X(MemberSlot, ()) X(_Set, ())                            \
  X(Set, ("CREATABLE", "_Set", "KeyedCollection")) X(OrderedSet, ("CREATABLE", "_Set", "List")) \
  X(MapIndex, ("KeyedCollectionIndex"))                                                       \
  X(Map, ("CREATABLE", "KeyedCollection", "CompareFunction", "Serialization"))                \
  X(OutputStream, ("CREATABLE")) X(InputStream, ("CREATABLE"))                                \
  X(ArchiverKeyword, ("CREATABLE")) X(ArchiverArray, ("CREATABLE"))                           \
  X(ArchiverValue, ("CREATABLE")) X(ArchiverPair, ("CREATABLE"))                              \
  X(ArchiverList, ("CREATABLE", "List")) X(ArchiverQuoted, ("CREATABLE"))                     \
  X(String, ("CREATABLE", "Create", "Drop", "Copy")) X(ListShuffler, ("CREATABLE", "Create", "Drop")) \
  X(PermutationItem, ("CREATABLE")) X(Permutation, ("CREATABLE", "Collection", "Create", "Array"))

// The module's classes, each held in its id_ variable.
#define COLLECTIONS_MODULE_CLASSES(X)                                                         \
  X(Array_c) X(ArrayIndex_c) X(Collection_any) X(Index_any) X(PermutedIndex_c)                \
  X(InputStream_c) X(ArchiverKeyword_c) X(ArchiverArray_c) X(ArchiverValue_c)                 \
  X(ArchiverPair_c) X(ArchiverList_c) X(ArchiverQuoted_c) X(List_any) X(ListIndex_any)        \
  X(List_linked) X(ListIndex_linked) X(List_mlinks) X(ListIndex_mlinks) X(ListShuffler_c)     \
  X(Map_c) X(MapIndex_c) X(OrderedSet_c) X(OrderedSetIndex_c) X(OutputStream_c) X(Set_c)      \
  X(SetIndex_c) X(PermutationItem_c) X(Permutation_c) X(String_c)

// Each list turns into its globals: the symbol and error variables, one variable per type, and one
// id_ variable per class. The tables below take the addresses of these same globals.
COLLECTIONS_SYMBOLS(MODULE_VARIABLE)
COLLECTIONS_ERRORS(MODULE_VARIABLE)
COLLECTIONS_TYPES(TYPE_VARIABLE)
COLLECTIONS_MODULE_CLASSES(MODULE_CLASS_VARIABLE)
id ArchiverLiteral, ArchiverQuote, ArchiverEOL, ArchiverDot;

// The type table comes from the same COLLECTIONS_TYPES list as the type variables, so the two
// cannot drift apart. It is handed to the module below as collectionsTypes.
TYPE_TABLE(collectionsTypes, COLLECTIONS_TYPES)

namespace {

// Addresses of the symbol variables followed by the error variables, ended by nullptr. A reader of
// the table stops at the null rather than at a count.
id* collectionsSymbols[] = {COLLECTIONS_SYMBOLS(MODULE_SYMBOL_ADDRESS)
                                COLLECTIONS_ERRORS(MODULE_SYMBOL_ADDRESS) nullptr};
// The names are grouped differently from the addresses: a "0Symbol" entry comes before the symbol
// names and a "0Error" entry before the error names. As a result this table has two more entries
// than collectionsSymbols.
const char* const collectionsSymbolNames[] = {"0Symbol", COLLECTIONS_SYMBOLS(MODULE_SYMBOL_NAME) "0Error",
                                              COLLECTIONS_ERRORS(MODULE_SYMBOL_NAME) nullptr};
// The address of each id_ class variable, in the order of COLLECTIONS_MODULE_CLASSES and ended by
// nullptr.
id* collectionsClasses[] = {COLLECTIONS_MODULE_CLASSES(MODULE_CLASS_ADDRESS) nullptr};

// Links each class to the type it implements; the module receives it as a hook. One type can have
// several classes: List_any, List_linked and List_mlinks all implement List, and ListIndex_linked
// and ListIndex_mlinks both implement ListIndex.
void implementTypes() {
  msg::setTypeImplemented(id_Array_c, Array);
  msg::setTypeImplemented(id_List_any, List);
  msg::setTypeImplemented(id_List_linked, List);
  msg::setTypeImplemented(id_List_mlinks, List);
  // The list's createEnd tells a subclass's creating class from the
  // variants by this flag.
  static_cast<Class>(id_List_linked)->info &= ~CLS_RUNTIME_MADE;
  static_cast<Class>(id_List_mlinks)->info &= ~CLS_RUNTIME_MADE;
  msg::setTypeImplemented(id_ListIndex_linked, ListIndex);
  msg::setTypeImplemented(id_ListIndex_mlinks, ListIndex);
  msg::setTypeImplemented(id_Map_c, Map);
  msg::setTypeImplemented(id_MapIndex_c, MapIndex);
  msg::setTypeImplemented(id_Set_c, Set);
  msg::setTypeImplemented(id_OrderedSet_c, OrderedSet);
  msg::setTypeImplemented(id_String_c, String);
  msg::setTypeImplemented(id_InputStream_c, InputStream);
  msg::setTypeImplemented(id_OutputStream_c, OutputStream);
  msg::setTypeImplemented(id_ArchiverKeyword_c, ArchiverKeyword);
  msg::setTypeImplemented(id_ArchiverValue_c, ArchiverValue);
  msg::setTypeImplemented(id_ArchiverArray_c, ArchiverArray);
  msg::setTypeImplemented(id_ArchiverPair_c, ArchiverPair);
  msg::setTypeImplemented(id_ArchiverList_c, ArchiverList);
  msg::setTypeImplemented(id_ArchiverQuoted_c, ArchiverQuoted);
  msg::setTypeImplemented(id_Permutation_c, Permutation);
  msg::setTypeImplemented(id_PermutationItem_c, PermutationItem);
  msg::setTypeImplemented(id_PermutedIndex_c, PermutedIndex);
  msg::setTypeImplemented(id_ListShuffler_c, ListShuffler);
  // SetIndex_c is not made a type's implementation; it is only set to answer KeyedCollectionIndex.
  _obj_answersType(id_SetIndex_c, KeyedCollectionIndex);
}

// Creates the four archiver markers as named Symbols in the global zone, so they are not tied to
// any caller's zone. Each run makes new symbols and overwrites the globals.
void makeArchiverMarkers() {
  ArchiverLiteral = msg::create_setName(Symbol, _obj_globalZone, "ArchiverLiteral");
  ArchiverQuote = msg::create_setName(Symbol, _obj_globalZone, "ArchiverQuote");
  ArchiverEOL = msg::create_setName(Symbol, _obj_globalZone, "ArchiverEOL");
  ArchiverDot = msg::create_setName(Symbol, _obj_globalZone, "ArchiverDot");
}

}  // namespace

// Expands the class list once more to produce the module's class definitions.
MODULE_CLASS(collections, COLLECTIONS_MODULE_CLASSES)

ProgramModule_c _collections_{{}, "collections", nil, nil, collectionsTypes, collectionsSymbols,
                              collectionsSymbolNames, collectionsClasses, &implementTypes,
                              &makeArchiverMarkers};
