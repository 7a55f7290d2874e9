// The reader of archive-expression text: each getExpr parses the next
// expression of its file into a tree of nodes (nil at the end of the
// file). A stream made over a node instead answers that node every time.
#pragma once

#include <cstdio>
#include <string>

#include "defobj/CreateDrop.h"

extern id id_InputStream_c;

// Whether the text, written bare, reads back as the symbol of that text
// (not as a number, keyword, nil or another form).
BOOL archive_symbol_text_p(const char* text);

// A list being read from a file, with the lists it stands in: where in
// its text a reader is, for a report about it.
struct ArchiverOpenList {
  id list;  // the members read so far
  const ArchiverOpenList* outer;
};

struct InputStream_c : CreateDrop_s {
  FILE* fileStream;
  id expr;
  const ArchiverOpenList* openLists;  // the innermost list being read; null between expressions
  unsigned line;                      // newlines read, and the lines before the text

  // Creating.
  static id create_setFileStream(Class cls, id zone, FILE* file);
  static id create_setExpr(Class cls, id zone, id node);

  // Setting.
  void setFileStream(FILE* file);
  void setExpr(id node);
  void setFirstLine(unsigned first);  // the line the file's text begins on (1 unless set)

  // Using.
  FILE* getFileStream();
  id getExpr();

  // Where a read from the file is: the lists open around it (innermost
  // first) and the line.
  const ArchiverOpenList* getOpenLists() const { return openLists; }
  unsigned getLine() const { return line + 1; }

 private:
  int read();
  void unread(int c);
  id readExpr(unsigned depth);
  id readOperand(unsigned depth);
  id readList(unsigned depth);
  id readHashForm(unsigned depth);
  id readString();
  id readClass();
  id readCharacter();
  std::string readToken(std::string token = {});
  id classify(const std::string& token);
  id newKeyword(const char* name);
  id newValue();
};
