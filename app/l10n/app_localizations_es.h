/*
 * Gives the app its Spanish wording through the AppLocalizations interface: code that holds a
 * reference to the base reaches these strings by virtual call and needs no knowledge of the
 * language. Fixed texts take no argument, while texts that depend on a count or a document name
 * receive it and return the finished sentence. The methods are const and share no state, so they
 * can be called in any order. Apart from the locale code, the texts are only declared here and
 * defined out of line.
 */
#pragma once
#include "l10n/app_localizations.h"

namespace zarn {

// Adds no data members, so an object needs no set-up beyond construction. A string that the base
// declares as pure virtual has to be overridden here as well, otherwise the class becomes abstract
// and can no longer be instantiated. The override keyword turns a renamed or re-typed base method
// into a compile error instead of a silently separate function.
class AppLocalizationsEs : public AppLocalizations {
public:
  // A bare language code with no region part, so one set of texts stands for every
  // Spanish-speaking country.
  QString localeName() const override { return QStringLiteral("es"); }

  // --- App ---
  QString appTitle() const override;

  // --- Shared controls ---
  QString uploadPromptSubtitle() const override;
  QString uploadPromptButton() const override;
  QString newChipLabel() const override;

  // --- Saving files and the saved dialog ---
  QString savedTo() const override;
  QString savedTitle() const override;
  QString savedStartNew() const override;
  QString savedKeepEditing() const override;
  QString relativeJustNow() const override;
  // The count comes in as a number, not as ready text, so the wording can depend on it: Spanish
  // says minuto for 1 but minutos for 5. The caller has to pick the unit first, because each
  // method knows only its own.
  QString relativeMinutes(int n) const override;
  QString relativeHours(int n) const override;
  // Takes qint64 where minutes and hours take int; that is the type Qt's own day differences have,
  // so such a value fits without narrowing. Changing it to int here alone would no longer match
  // the base and would not compile.
  QString relativeDays(qint64 n) const override;

  // --- Recent files ---
  QString recentFavorite() const override;
  QString recentRemove() const override;
  QString recentEmptyTitle() const override;
  QString recentEmptyText() const override;
  QString recentOpenPdf() const override;

  // --- Opening documents ---
  QString openNotPermitted() const override;
  QString openChoose() const override;
  QString openFileGone() const override;
  QString passwordTitle() const override;
  // The name goes into the call so that the translation decides where it stands in the sentence;
  // joining fragments at the call site would fix the word order.
  QString passwordPrompt(const QString& name) const override;
  QString passwordHint() const override;
  QString passwordWrong() const override;
  QString passwordShow() const override;
  QString passwordHide() const override;
  QString passwordCancel() const override;
  QString passwordOpen() const override;

  // --- Tool catalogue ---
  QString comingSoon(const QString& name) const override;
  // From here on each tool has a Title and a Subtitle method, so a new tool needs both.
  QString toolScanTitle() const override;
  QString toolScanSubtitle() const override;
  QString toolMergeTitle() const override;
  QString toolMergeSubtitle() const override;
  QString toolSplitTitle() const override;
  QString toolSplitSubtitle() const override;
  QString toolOrganizeTitle() const override;
  QString toolOrganizeSubtitle() const override;
  QString toolImageToPdfTitle() const override;
  QString toolImageToPdfSubtitle() const override;
  QString toolPdfToImageTitle() const override;
  QString toolPdfToImageSubtitle() const override;
  QString toolUnlockTitle() const override;
  QString toolUnlockSubtitle() const override;
  QString toolEditPdfTitle() const override;
  QString toolEditPdfSubtitle() const override;
  QString toolSignPdfTitle() const override;
  QString toolSignPdfSubtitle() const override;
  QString toolCoverTitle() const override;
  QString toolCoverSubtitle() const override;
  QString toolConvertPdfTitle() const override;
  QString toolConvertPdfSubtitle() const override;
  QString toolCompressTitle() const override;
  QString toolCompressSubtitle() const override;
  QString toolProtectTitle() const override;
  QString toolProtectSubtitle() const override;
  QString toolDeletePagesTitle() const override;
  QString toolDeletePagesSubtitle() const override;
  QString toolRotateTitle() const override;
  QString toolRotateSubtitle() const override;
  QString toolRepairTitle() const override;
  QString toolRepairSubtitle() const override;
  QString toolPageNumbersTitle() const override;
  QString toolPageNumbersSubtitle() const override;
  QString toolWatermarkTitle() const override;
  QString toolWatermarkSubtitle() const override;
  QString toolCropTitle() const override;
  QString toolCropSubtitle() const override;
  QString toolCompareTitle() const override;
  QString toolCompareSubtitle() const override;
  QString toolOfficeToPdfTitle() const override;
  QString toolOfficeToPdfSubtitle() const override;
  QString toolWebToPdfTitle() const override;
  QString toolWebToPdfSubtitle() const override;
  QString toolReverseTitle() const override;
  QString toolReverseSubtitle() const override;
  QString toolDuplicateTitle() const override;
  QString toolDuplicateSubtitle() const override;
  QString toolCleanMetadataTitle() const override;
  QString toolCleanMetadataSubtitle() const override;
  QString toolHeaderFooterTitle() const override;
  QString toolHeaderFooterSubtitle() const override;
  QString toolGrayscaleTitle() const override;
  QString toolGrayscaleSubtitle() const override;
  QString toolFlattenTitle() const override;
  QString toolFlattenSubtitle() const override;
  QString toolBlankPagesTitle() const override;
  QString toolBlankPagesSubtitle() const override;
  QString toolExtractTextTitle() const override;
  QString toolExtractTextSubtitle() const override;
  QString toolFindRedactTitle() const override;
  QString toolFindRedactSubtitle() const override;
  QString toolOcrTitle() const override;
  QString toolOcrSubtitle() const override;
  QString toolImageCompressTitle() const override;
  QString toolImageCompressSubtitle() const override;
  QString toolImageResizeTitle() const override;
  QString toolImageResizeSubtitle() const override;
  QString toolImageCropTitle() const override;
  QString toolImageCropSubtitle() const override;
  QString toolImageRotateTitle() const override;
  QString toolImageRotateSubtitle() const override;
  QString toolImageWatermarkTitle() const override;
  QString toolImageWatermarkSubtitle() const override;
  QString toolMemeTitle() const override;
  QString toolMemeSubtitle() const override;
  QString toolPixelateTitle() const override;
  QString toolPixelateSubtitle() const override;
  QString toolPhotoEditorTitle() const override;
  QString toolPhotoEditorSubtitle() const override;
};

}  // namespace zarn
