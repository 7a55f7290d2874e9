/*
 * Keeps a stack of nested report notes, linked through each scope's outer pointer, whose innermost
 * entry answers report_context_note.
 */
#include "defobj/report_context.h"

namespace {

ReportContext* innermost = nullptr;

}  // namespace

ReportContext::ReportContext(std::function<std::string()> text) : note(std::move(text)), outer(innermost) {
  innermost = this;
}

ReportContext::~ReportContext() { innermost = outer; }

std::string report_context_note() { return innermost ? innermost->note() : std::string(); }
