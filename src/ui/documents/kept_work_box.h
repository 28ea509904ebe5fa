#pragma once

#include <filesystem>

#include "common/language.h"
#include "files/document_window.h"

class QWidget;

// The offer at start of work an earlier run kept (files/document_window.h), in the window's
// language: Put Back or Recover, Show, Discard, Decide Later.  What Enter and Escape do writes
// nothing: Enter decides later where the offer would write a file, and recovers unsaved work
// (which writes nothing either); Escape always decides later.  Show opens what the work holds,
// as the preview shows a document, and asks again.  `edition`: the edition a document without
// an edition record is shown in.
varnel::KeptWorkChoice askAboutKeptWork(const varnel::KeptWorkOffer& offer,
                                        const std::filesystem::path& programFolder,
                                        varnel::Language edition, QWidget* parent);

// The window that shows what kept work holds: a document as the preview shows it, anything else
// as text.
void showKeptWork(const varnel::KeptWorkOffer& offer, const std::filesystem::path& programFolder,
                  varnel::Language edition, QWidget* parent);
