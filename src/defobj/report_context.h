// What a report says about the work in progress. While a reader works
// through a file that other programs share (an archive entry), every
// warning and error raised meanwhile also names the file, the entry and,
// where there is one, the way to run without it. Scopes nest: the
// innermost one speaks.
#pragma once

#include <functional>
#include <string>

class ReportContext {
 public:
  // The note, asked for only when a report is printed: one or more lines,
  // each beginning "> " and ending in a newline.
  explicit ReportContext(std::function<std::string()> note);
  ~ReportContext();
  ReportContext(const ReportContext&) = delete;
  ReportContext& operator=(const ReportContext&) = delete;

 private:
  std::function<std::string()> note;
  ReportContext* outer;
  friend std::string report_context_note();
};

// The note of the innermost scope, empty outside every scope.
std::string report_context_note();
