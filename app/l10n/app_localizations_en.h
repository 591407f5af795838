/*
 * Declares the English set of the application's user-visible texts as overrides of the
 * AppLocalizations interface. Code that holds an AppLocalizations reference or pointer reaches
 * these methods by virtual dispatch, so it needs no knowledge of which language is behind it. Each
 * method returns a QString by value, and those that need runtime data such as counts or names
 * receive it as arguments. The class adds no data members and its methods are const, so a result
 * depends on no earlier call to set something up on the object, and the methods can be called in
 * any order.
 */
#pragma once
#include "l10n/app_localizations.h"

namespace zarn {

// Each method carries override, so its name, parameter types and const must match a virtual method
// in AppLocalizations, otherwise compilation stops. To add a text, declare it in the base, repeat
// the declaration here and give it a definition; to rename one, change base and override together.
// Dropping const or turning an int into a qint64 on one side only is already a mismatch. Parameter
// names are not part of that check, so keep them in step by hand.
class AppLocalizationsEn : public AppLocalizations {
public:
  // The one method with its body in the class. The value is a bare language code with no territory
  // part, so compare it with "en" and not with a form such as "en_US". QStringLiteral builds the
  // string data at compile time, so a call does not convert from a narrow literal or allocate for
  // the text.
  QString localeName() const override { return QStringLiteral("en"); }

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
  // Takes no number, unlike the three methods after it. The caller therefore decides below which
  // age this text applies and when to switch to minutes, hours or days; the signatures hold no
  // thresholds.
  QString relativeJustNow() const override;
  // The count arrives as a number and not as finished text, which lets each language pick its own
  // wording for one and for several, for example 1 against 5. Callers should pass the raw count
  // and not append a unit or plural ending themselves.
  QString relativeMinutes(int n) const override;
  // Accepts whole hours only. An age of 90 minutes is 1.5 hours, and converting that to int drops
  // the fraction, so the method would receive 1. Any other rounding has to be done before the
  // call.
  QString relativeHours(int n) const override;
  // Uses qint64 where minutes and hours use int. That is the type QDateTime::daysTo() and
  // QDate::daysTo() return, so a day difference can be passed straight in without narrowing.
  // Changing it to int here alone would no longer override the base method.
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
  // The name is passed in so that the sentence around it stays under the control of the language,
  // which may need it at a different position. Callers should not build the prompt by joining
  // fragments. The const reference avoids copying the QString for the call.
  QString passwordPrompt(const QString& name) const override;
  QString passwordHint() const override;
  // Separate from passwordPrompt(), and without a name argument, so a failed attempt can be
  // reported while the prompt itself stays unchanged.
  QString passwordWrong() const override;
  QString passwordShow() const override;
  QString passwordHide() const override;
  QString passwordCancel() const override;
  QString passwordOpen() const override;

  // --- Viewer bookmarks ---
  QString bookmarksTitle() const override;
  QString bookmarksEmpty() const override;
  QString bookmarksClose() const override;

  // --- Viewer screen ---
  QString viewerOpenError() const override;
  QString viewerRetry() const override;
  QString viewerFormBanner() const override;
  QString viewerSaveFilledCopy() const override;
  QString viewerFilledSuffix() const override;
  QString viewerFileSaved() const override;
  QString viewerActionFailed() const override;
  QString viewerClose() const override;
  QString viewerSearchInDocument() const override;
  QString viewerFitToPage() const override;
  QString viewerMoreActions() const override;
  QString viewerShareFile() const override;
  QString viewerPrint() const override;
  QString viewerSaveAs() const override;
  // Carries no numbers, so it can stand in for viewerMatchOf() when a search finds nothing and
  // there is no current match to count.
  QString viewerNoMatches() const override;
  QString viewerPreviousMatch() const override;
  QString viewerNextMatch() const override;
  QString viewerPreviousPage() const override;
  QString viewerNextPage() const override;
  QString viewerToolAddText() const override;
  QString viewerToolHighlight() const override;
  QString viewerToolDraw() const override;
  QString viewerToolShapes() const override;
  QString viewerToolSign() const override;
  QString viewerToolCover() const override;
  QString viewerToolCompress() const override;
  QString viewerToolProtect() const override;
  QString viewerToolConvert() const override;
  QString viewerToolOcr() const override;
  QString viewerToolOrganize() const override;
  // Both parameters are int, so swapping them compiles without complaint: viewerPageOf(3, 10)
  // means page 3 of 10, while viewerPageOf(10, 3) is accepted just as readily. The type does not
  // tell a zero-based index from a page number either, so check which one a caller holds.
  QString viewerPageOf(int current, int count) const override;
  // Has the same shape as viewerPageOf(), with the current position first and the total second.
  // The compiler cannot tell the two methods apart by their arguments, so passing page values here
  // goes unnoticed until the text is seen.
  QString viewerMatchOf(int current, int count) const override;

  // --- Tool catalogue ---
  QString comingSoon(const QString& name) const override;
  // From here to the end of the group the texts come in pairs, a Title and a Subtitle sharing one
  // prefix. Keep both halves when adding or removing an entry, since each half overrides its own
  // base method.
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

  // --- App shell ---
  QString shellTagline() const override;
  QString navHome() const override;
  QString navFiles() const override;
  QString navPdfViewer() const override;
  QString navImages() const override;
  QString navTools() const override;
  // The same feature words recur under several prefixes, as in navOrganize(),
  // viewerToolOrganize(), toolOrganizeTitle() and toolsOrganizeTitle(). These are independent
  // texts, so rewording one leaves the others as they were, and a change of term has to be carried
  // through each of them.
  QString navEditPdf() const override;
  QString navSignatures() const override;
  QString navConvertPdf() const override;
  QString navCompress() const override;
  QString navProtect() const override;
  QString navOcr() const override;
  QString navOrganize() const override;
  QString navSettings() const override;
  QString navPdfToolsSection() const override;
  QString shellSearchHint() const override;
  QString shellAdd() const override;
  QString addSheetTitle() const override;
  QString addSheetOpenPdf() const override;

  // --- Account ---
  QString accountSignIn() const override;
  QString accountMyAccount() const override;

  // --- Home and files screens ---
  QString homeHeroTitle() const override;
  QString homeHeroText() const override;
  QString homeOpenPdf() const override;
  QString homeCreatePdf() const override;
  QString homeContinue() const override;
  QString homeQuickTools() const override;
  QString homeSeeAll() const override;
  QString homeNoResults() const override;
  QString homeRecentFiles() const override;
  QString homeConvertImages() const override;
  QString homeConvertImagesText() const override;
  QString homeConvertImagesDrop() const override;
  QString homeRecommended() const override;
  QString homePrivacyTitle() const override;
  QString homePrivacyText() const override;
  QString homeDropPdf() const override;
  QString tourOpenPdfTitle() const override;
  QString tourOpenPdfText() const override;
  QString tourToolsTitle() const override;
  QString tourToolsText() const override;
  QString tourImagesTitle() const override;
  QString tourImagesText() const override;
  QString tourMenuTitle() const override;
  QString tourMenuText() const override;
  QString tourSettingsTitle() const override;
  QString tourSettingsText() const override;
  QString filesTitle() const override;
  QString favoritesTitle() const override;
  // One of two separate methods for clearing the recents list; settingsClearRecents() is the
  // other. Their wording can differ, so edit both if the labels are meant to match.
  QString filesClearRecents() const override;

  // --- Tools screen ---
  QString toolsTitle() const override;
  QString toolsLine() const override;
  QString toolsSearchHint() const override;
  // This group starts with "tools", while the catalogue entries start with "tool":
  // toolsOrganizeTitle() and toolOrganizeTitle() differ by one letter and have the same signature.
  // Picking the wrong one compiles and simply shows a different text.
  QString toolsOrganizeTitle() const override;
  QString toolsOrganizeSubtitle() const override;
  QString toolsConvertTitle() const override;
  QString toolsConvertSubtitle() const override;
  QString toolsEditTitle() const override;
  QString toolsEditSubtitle() const override;
  QString toolsProtectTitle() const override;
  QString toolsProtectSubtitle() const override;
  QString toolsNoMatch() const override;

  // --- Mending and data safety ---
  QString backTooltip() const override;

  // --- Tool frame and single-document tools ---
  QString toolDropPrompt() const override;
  QString toolNoPdfYet() const override;
  // The page count is a number but the size is ready-made text, so unit and decimal formatting
  // happen before the call. A caller would pass something like 12 and "3.4 MB", not a byte count.
  QString toolPagesDetail(int pages, const QString& size) const override;
  // Progress is given as the finished amount first and the total second. Both are int, so
  // toolProcessing(2, 8) and toolProcessing(8, 2) compile alike.
  QString toolProcessing(int done, int total) const override;
  QString toolFileSaved() const override;
  QString toolNothingToApply() const override;
  // This method and the two after it take just a name and return a complete message, which keeps
  // the three failures distinct for the reader. Their signatures are identical, so the compiler
  // will not catch one being used for another.
  QString toolUnreadable(const QString& name) const override;
  QString toolPasswordProtected(const QString& name) const override;
  QString toolSaveFailed(const QString& name) const override;
  QString toolChangePdf() const override;
  QString toolConverting() const override;
  QString toolPrivacyNote() const override;
  QString toolBack() const override;
  QString toolHowItWorks() const override;
  QString toolTitlePdf() const override;
  QString toolTitlePages() const override;
  QString toolPagesCard() const override;
  QString toolSize() const override;
  // Gets the page count so that the hint can be worded for the document at hand.
  // toolPagesInvalid() takes no argument, so a caller that wants to show the limit has to rely on
  // this hint.
  QString toolPagesHint(int pageCount) const override;
  QString toolPagesInvalid() const override;
  QString guideTitle() const override;
  QString guideToggle() const override;
  // Heading texts in the groups below are split into parts. Rotate, delete, repair, reverse,
  // duplicate, crop, flatten and split have a TitleA alone, while clean, numbers, watermark,
  // header, gray, redact, blank and extract also have a TitleB. A screen shared between tools must
  // therefore cope with a heading that has no second part.
  QString rotateTitleA() const override;
  QString rotateSubtitle() const override;
  QString rotateAction() const override;
  QString rotateRotation() const override;
  QString rotateLeft() const override;
  QString rotateRight() const override;
  QString rotateHalf() const override;
  QString rotateAll() const override;
  QString rotateOdd() const override;
  QString rotateEven() const override;
  QString rotateChoose() const override;
  QString deleteTitleA() const override;
  QString deleteSubtitle() const override;
  QString deleteAction() const override;
  QString deleteCard() const override;
  QString deleteEveryPage() const override;
  QString deleteTypeHint() const override;
  // The second argument is what is left, not the total. For a 10-page document with 3 pages
  // removed the call is deleteSummary(3, 7), so the caller does the subtraction; passing 10 would
  // compile and state a wrong remainder.
  QString deleteSummary(int deleted, int remaining) const override;
  QString repairTitleA() const override;
  QString repairSubtitle() const override;
  QString repairAction() const override;
  QString repairNote() const override;
  QString reverseTitleA() const override;
  QString reverseSubtitle() const override;
  QString reverseAction() const override;
  // Takes the page count, unlike repairNote() and grayNote(), so the text cannot be fetched with a
  // meaningful value until a document's page count is known.
  QString reverseNote(int pageCount) const override;
  QString duplicateTitleA() const override;
  QString duplicateSubtitle() const override;
  QString duplicateAction() const override;
  QString duplicateCopies() const override;
  QString cleanTitleA() const override;
  QString cleanTitleB() const override;
  QString cleanSubtitle() const override;
  QString cleanAction() const override;
  QString cleanNote() const override;
  QString numbersTitleA() const override;
  QString numbersTitleB() const override;
  QString numbersSubtitle() const override;
  QString numbersAction() const override;
  QString numbersPosition() const override;
  QString numbersTopLeft() const override;
  QString numbersTopCenter() const override;
  QString numbersTopRight() const override;
  QString numbersBottomLeft() const override;
  QString numbersBottomCenter() const override;
  QString numbersBottomRight() const override;
  QString numbersFormat() const override;
  QString numbersPageWord() const override;
  QString numbersStartAt() const override;
  QString watermarkTitleA() const override;
  QString watermarkTitleB() const override;
  QString watermarkSubtitle() const override;
  QString watermarkAction() const override;
  QString watermarkText() const override;
  QString watermarkHint() const override;
  QString watermarkLook() const override;
  QString watermarkOpacity() const override;
  QString watermarkDiagonal() const override;
  QString watermarkRepeat() const override;
  QString cropTitleA() const override;
  QString cropSubtitle() const override;
  QString cropAction() const override;
  QString cropMargins() const override;
  QString cropTop() const override;
  QString cropBottom() const override;
  QString cropLeft() const override;
  QString cropRight() const override;
  QString headerTitleA() const override;
  QString headerTitleB() const override;
  QString headerSubtitle() const override;
  QString headerAction() const override;
  QString headerCard() const override;
  QString footerCard() const override;
  QString headerNote() const override;
  QString headerHint() const override;
  QString grayTitleA() const override;
  QString grayTitleB() const override;
  QString graySubtitle() const override;
  QString grayAction() const override;
  QString grayNote() const override;
  QString redactTitleA() const override;
  QString redactTitleB() const override;
  QString redactSubtitle() const override;
  QString redactAction() const override;
  QString redactCard() const override;
  QString redactHint() const override;
  QString redactNote() const override;
  // Takes the number of hits. Zero can be handled apart through redactNotFound(), and that choice
  // belongs to the caller.
  QString redactMatches(int matches) const override;
  QString redactNotFound() const override;
  QString flattenTitleA() const override;
  QString flattenSubtitle() const override;
  QString flattenAction() const override;
  QString flattenNote() const override;
  QString blankTitleA() const override;
  QString blankTitleB() const override;
  QString blankSubtitle() const override;
  QString blankAction() const override;
  QString blankWhere() const override;
  QString blankAtStart() const override;
  QString blankAtEnd() const override;
  QString blankAfterPage() const override;
  QString blankAmount() const override;
  QString extractTitleA() const override;
  QString extractTitleB() const override;
  QString extractSubtitle() const override;
  QString extractAction() const override;
  QString extractNote() const override;
  QString extractNoText() const override;
  QString splitTitleA() const override;
  QString splitSubtitle() const override;
  QString splitHow() const override;
  QString splitEachTitle() const override;
  QString splitEachSubtitle() const override;
  QString splitRangesTitle() const override;
  QString splitRangesSubtitle() const override;
  QString splitExtractTitle() const override;
  QString splitExtractSubtitle() const override;
  QString splitRangesHint() const override;
  QString splitExtractHint() const override;
  // Receives the page count, unlike toolPagesInvalid(), so this message can refer to the
  // document's actual length when a typed range does not fit.
  QString splitInvalid(int pageCount) const override;
  // Counts pages, whereas splitCreate() and splitSaved() count files. In a one-file-per-page split
  // the numbers agree, 8 pages giving 8 files, but with ranges they part: 1-3 and 4-8 cover 8
  // pages and give 2 files.
  QString splitEachAction(int pageCount) const override;
  QString splitCreate(int files) const override;
  QString splitSaved(int files) const override;

  // --- Tools with their own screens ---

  // --- Page editor ---

  // --- Images and scanning ---

  // --- Host and text recognition ---

  // --- Desktop viewer ---

  // --- Settings and first run ---
  QString settingsTitle() const override;
  QString settingsBack() const override;
  QString settingsAppearance() const override;
  QString settingsThemeSystem() const override;
  QString settingsThemeLight() const override;
  QString settingsThemeDark() const override;
  QString settingsLanguage() const override;
  QString settingsLanguageAuto() const override;
  QString settingsTourTitle() const override;
  QString settingsTourText() const override;
  QString settingsTourButton() const override;
  QString settingsDefaultViewerTitle() const override;
  // Despite reading like a yes-or-no query, this returns display text. Whether the application
  // really is the default viewer has to be found out elsewhere, and the result then decides
  // between this text and defaultViewerOffer().
  QString defaultViewerIsDefault() const override;
  QString defaultViewerOffer() const override;
  QString defaultViewerMake() const override;
  QString settingsWhatsNewTitle() const override;
  QString settingsWhatsNewText() const override;
  QString settingsWhatsNewButton() const override;
  QString settingsPrivacyTitle() const override;
  QString settingsPrivacyText() const override;
  QString settingsDataTitle() const override;
  QString settingsDataText() const override;
  QString settingsClearRecents() const override;
  // The clearRecents group supplies a title, a text and two button labels, and recentsCleared() is
  // a further, separate text. None of these methods clears anything; they return strings, so the
  // removal itself stays with the caller.
  QString clearRecentsTitle() const override;
  QString clearRecentsText() const override;
  QString clearRecentsCancel() const override;
  QString clearRecentsConfirm() const override;
  QString recentsCleared() const override;
  QString settingsAboutTitle() const override;
  // Returns text like its neighbours and takes no argument, so a caller cannot supply the version
  // through this call. Treat the result as something to display, not as a bare number to parse or
  // compare.
  QString appVersion() const override;
  QString onboardingSkip() const override;
  QString onboardingNext() const override;
  QString onboardingStart() const override;
  QString onboardingWelcomeTitle() const override;
  QString onboardingWelcomeText() const override;
  QString onboardingToolsTitle() const override;
  QString onboardingToolsText() const override;
  QString onboardingPrivateTitle() const override;
  QString onboardingPrivateText() const override;
  QString tourSkip() const override;
  QString tourNext() const override;
  QString tourDone() const override;
  // Another pair of int parameters in which order carries the meaning: the current step first,
  // then the number of steps, as in tourCounter(2, 5). If the tour gains or loses a step, the
  // total passed here has to follow.
  QString tourCounter(int step, int total) const override;
  QString whatsNewTitle() const override;
  QString whatsNewFormsTitle() const override;
  QString whatsNewFormsText() const override;
  QString whatsNewPasswordTitle() const override;
  QString whatsNewPasswordText() const override;
  QString whatsNewGotIt() const override;

  // --- Account, and PDFs from Office files and web pages ---

};

}  // namespace zarn
