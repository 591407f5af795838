/*
 * Declares the interface through which the app reads its texts, and the functions that choose
 * which language answers. A caller goes through l10n() to the active object, and the virtual call
 * ends in the English or the Spanish class. That object is shared by the whole program:
 * setActiveLanguage() swaps it for one made by lookupAppLocalizations() and destroys the old one,
 * so a reference from l10n() must not be kept across a language change. A returned QString is the
 * caller's own and outlives the swap, but stays in the old language until the getter is asked
 * again.
 */
#pragma once
// The bilingual texts. One virtual getter per text; AppLocalizationsEn and
// AppLocalizationsEs give the two forms. Views ask l10n() on every rebuild, so a language
// change needs no restart.
//
// Adding a text: declare a pure virtual getter here (grouped under the area's comment),
// and define it in app_localizations_en.cpp and app_localizations_es.cpp.
#include <QString>

#include <memory>

namespace zarn {

// Apart from isSpanish() and the destructor the members are pure virtual, so a language class that
// leaves one out stays abstract and cannot be made: a text missing in one language stops the build
// instead of turning up blank at run time. The getters are const because l10n() hands out a const
// reference; one without const could not be called through it.
class AppLocalizations {
public:
  // The active object is owned as a std::unique_ptr to this base type and destroyed through it;
  // without a virtual destructor that would be undefined behaviour.
  virtual ~AppLocalizations() = default;
  // Also the key for the swap: setActiveLanguage() compares it with the code it was given and
  // makes a new object only when the two differ. It has to be exactly the code
  // lookupAppLocalizations() takes for that class; another spelling would rebuild the object at
  // each call.
  virtual QString localeName() const = 0;  // "en" or "es"
  // Derived from localeName(), so a language class has nothing more to define. The comparison is
  // exact: "es" gives true, "ES" or "es_MX" would give false.
  bool isSpanish() const { return localeName() == QLatin1String("es"); }

  // --- App ---
  virtual QString appTitle() const = 0;

  // --- Shared controls ---
  virtual QString uploadPromptSubtitle() const = 0;
  virtual QString uploadPromptButton() const = 0;
  virtual QString newChipLabel() const = 0;

  // --- Saving files and the saved dialog ---
  virtual QString savedTo() const = 0;
  virtual QString savedTitle() const = 0;
  virtual QString savedStartNew() const = 0;
  virtual QString savedKeepEditing() const = 0;
  // Four texts for an age. They get at most a bare count, so the unit and the rounding are settled
  // before the call: 90 minutes can arrive as relativeMinutes(90) or as relativeHours(1),
  // whichever the caller picks.
  virtual QString relativeJustNow() const = 0;
  // The count is passed in, not joined on by the caller, so each language can put the number where
  // its sentence needs it and choose between singular and plural, as for 1 and 2. The same holds
  // for the other getters that take a count.
  virtual QString relativeMinutes(int n) const = 0;
  virtual QString relativeHours(int n) const = 0;
  // A qint64 where the two getters above take int. An override has to repeat the exact type:
  // declared with int it would be a different function, this one would stay pure, and the language
  // class could not be made.
  virtual QString relativeDays(qint64 n) const = 0;

  // --- Recent files ---
  virtual QString recentFavorite() const = 0;
  virtual QString recentRemove() const = 0;
  virtual QString recentEmptyTitle() const = 0;
  virtual QString recentEmptyText() const = 0;
  virtual QString recentOpenPdf() const = 0;

  // --- Opening documents ---
  virtual QString openNotPermitted() const = 0;
  virtual QString openChoose() const = 0;
  virtual QString openFileGone() const = 0;
  virtual QString passwordTitle() const = 0;
  // The name goes in as an argument so that each language can build its whole sentence around it;
  // word order need not be the same in both.
  virtual QString passwordPrompt(const QString& name) const = 0;
  virtual QString passwordHint() const = 0;
  virtual QString passwordWrong() const = 0;
  virtual QString passwordShow() const = 0;
  virtual QString passwordHide() const = 0;
  // One of six cancel texts; the others are toolCancel(), convCancel(), ocrCancel(), fileCancel()
  // and clearRecentsCancel(). Use the one of the area at hand, so that rewording it later does not
  // change a button somewhere else.
  virtual QString passwordCancel() const = 0;
  virtual QString passwordOpen() const = 0;

  // --- Viewer bookmarks ---
  virtual QString bookmarksTitle() const = 0;
  // The desktop section has deskBookmarksUnreadable() as well, so a document without bookmarks and
  // one whose bookmarks cannot be read need not show the same message.
  virtual QString bookmarksEmpty() const = 0;
  virtual QString bookmarksClose() const = 0;

  // --- Viewer screen ---
  virtual QString viewerOpenError() const = 0;
  virtual QString viewerRetry() const = 0;
  virtual QString viewerFormBanner() const = 0;
  virtual QString viewerSaveFilledCopy() const = 0;
  virtual QString viewerFilledSuffix() const = 0;
  virtual QString viewerFileSaved() const = 0;
  virtual QString viewerActionFailed() const = 0;
  virtual QString viewerClose() const = 0;
  virtual QString viewerSearchInDocument() const = 0;
  virtual QString viewerFitToPage() const = 0;
  virtual QString viewerMoreActions() const = 0;
  virtual QString viewerShareFile() const = 0;
  virtual QString viewerPrint() const = 0;
  virtual QString viewerSaveAs() const = 0;
  virtual QString viewerNoMatches() const = 0;
  virtual QString viewerPreviousMatch() const = 0;
  virtual QString viewerNextMatch() const = 0;
  virtual QString viewerPreviousPage() const = 0;
  virtual QString viewerNextPage() const = 0;
  // Labels of the viewer's tools. The same subject has other labels elsewhere, for instance
  // navCompress() and toolCompressTitle() beside viewerToolCompress(), so a new wording has to be
  // carried to each getter that names it.
  virtual QString viewerToolAddText() const = 0;
  virtual QString viewerToolHighlight() const = 0;
  virtual QString viewerToolDraw() const = 0;
  virtual QString viewerToolShapes() const = 0;
  virtual QString viewerToolSign() const = 0;
  virtual QString viewerToolCover() const = 0;
  virtual QString viewerToolCompress() const = 0;
  virtual QString viewerToolProtect() const = 0;
  virtual QString viewerToolConvert() const = 0;
  virtual QString viewerToolOcr() const = 0;
  virtual QString viewerToolOrganize() const = 0;
  // Both arguments are ints, so a call with them swapped still compiles. For current 3 of count 12
  // the call is viewerPageOf(3, 12); viewerMatchOf() below has the same order.
  virtual QString viewerPageOf(int current, int count) const = 0;
  virtual QString viewerMatchOf(int current, int count) const = 0;

  // --- Tool catalogue ---
  virtual QString comingSoon(const QString& name) const = 0;
  // From here to the end of the section the texts come in pairs, a Title and a Subtitle under the
  // same tool name. A new tool takes both, each in two languages, so four definitions. Nothing but
  // the name links a pair: the title of one tool with the subtitle of another compiles.
  virtual QString toolScanTitle() const = 0;
  virtual QString toolScanSubtitle() const = 0;
  virtual QString toolMergeTitle() const = 0;
  virtual QString toolMergeSubtitle() const = 0;
  virtual QString toolSplitTitle() const = 0;
  virtual QString toolSplitSubtitle() const = 0;
  // Mind the near twins in the tools screen's section: toolOrganizeTitle() here and
  // toolsOrganizeTitle() there differ by one letter, as do their subtitles and the two Protect
  // pairs. Either spelling compiles, so a mix-up shows only as a wrong text on the screen.
  virtual QString toolOrganizeTitle() const = 0;
  virtual QString toolOrganizeSubtitle() const = 0;
  virtual QString toolImageToPdfTitle() const = 0;
  virtual QString toolImageToPdfSubtitle() const = 0;
  virtual QString toolPdfToImageTitle() const = 0;
  virtual QString toolPdfToImageSubtitle() const = 0;
  virtual QString toolUnlockTitle() const = 0;
  virtual QString toolUnlockSubtitle() const = 0;
  virtual QString toolEditPdfTitle() const = 0;
  virtual QString toolEditPdfSubtitle() const = 0;
  virtual QString toolSignPdfTitle() const = 0;
  virtual QString toolSignPdfSubtitle() const = 0;
  virtual QString toolCoverTitle() const = 0;
  virtual QString toolCoverSubtitle() const = 0;
  virtual QString toolConvertPdfTitle() const = 0;
  virtual QString toolConvertPdfSubtitle() const = 0;
  virtual QString toolCompressTitle() const = 0;
  virtual QString toolCompressSubtitle() const = 0;
  virtual QString toolProtectTitle() const = 0;
  virtual QString toolProtectSubtitle() const = 0;
  // Many of these tools have a second set of texts further down for their own page, often under a
  // shorter prefix: toolDeletePagesTitle() here goes with deleteTitleA() there,
  // toolPageNumbersTitle() with numbersTitleA(), toolFindRedactTitle() with redactTitleA(). When a
  // tool is renamed, look for both prefixes.
  virtual QString toolDeletePagesTitle() const = 0;
  virtual QString toolDeletePagesSubtitle() const = 0;
  virtual QString toolRotateTitle() const = 0;
  virtual QString toolRotateSubtitle() const = 0;
  virtual QString toolRepairTitle() const = 0;
  virtual QString toolRepairSubtitle() const = 0;
  virtual QString toolPageNumbersTitle() const = 0;
  virtual QString toolPageNumbersSubtitle() const = 0;
  virtual QString toolWatermarkTitle() const = 0;
  virtual QString toolWatermarkSubtitle() const = 0;
  virtual QString toolCropTitle() const = 0;
  virtual QString toolCropSubtitle() const = 0;
  virtual QString toolCompareTitle() const = 0;
  virtual QString toolCompareSubtitle() const = 0;
  virtual QString toolOfficeToPdfTitle() const = 0;
  virtual QString toolOfficeToPdfSubtitle() const = 0;
  virtual QString toolWebToPdfTitle() const = 0;
  virtual QString toolWebToPdfSubtitle() const = 0;
  virtual QString toolReverseTitle() const = 0;
  virtual QString toolReverseSubtitle() const = 0;
  virtual QString toolDuplicateTitle() const = 0;
  virtual QString toolDuplicateSubtitle() const = 0;
  virtual QString toolCleanMetadataTitle() const = 0;
  virtual QString toolCleanMetadataSubtitle() const = 0;
  virtual QString toolHeaderFooterTitle() const = 0;
  virtual QString toolHeaderFooterSubtitle() const = 0;
  virtual QString toolGrayscaleTitle() const = 0;
  virtual QString toolGrayscaleSubtitle() const = 0;
  virtual QString toolFlattenTitle() const = 0;
  virtual QString toolFlattenSubtitle() const = 0;
  virtual QString toolBlankPagesTitle() const = 0;
  virtual QString toolBlankPagesSubtitle() const = 0;
  virtual QString toolExtractTextTitle() const = 0;
  virtual QString toolExtractTextSubtitle() const = 0;
  virtual QString toolFindRedactTitle() const = 0;
  virtual QString toolFindRedactSubtitle() const = 0;
  virtual QString toolOcrTitle() const = 0;
  virtual QString toolOcrSubtitle() const = 0;
  // The image tools are named here one by one, while imageToolTitle() and imageToolSubtitle() in
  // the images section give texts by a mode number. A reworded image tool therefore has two places
  // to check.
  virtual QString toolImageCompressTitle() const = 0;
  virtual QString toolImageCompressSubtitle() const = 0;
  virtual QString toolImageResizeTitle() const = 0;
  virtual QString toolImageResizeSubtitle() const = 0;
  virtual QString toolImageCropTitle() const = 0;
  virtual QString toolImageCropSubtitle() const = 0;
  virtual QString toolImageRotateTitle() const = 0;
  virtual QString toolImageRotateSubtitle() const = 0;
  virtual QString toolImageWatermarkTitle() const = 0;
  virtual QString toolImageWatermarkSubtitle() const = 0;
  virtual QString toolMemeTitle() const = 0;
  virtual QString toolMemeSubtitle() const = 0;
  virtual QString toolPixelateTitle() const = 0;
  virtual QString toolPixelateSubtitle() const = 0;
  virtual QString toolPhotoEditorTitle() const = 0;
  virtual QString toolPhotoEditorSubtitle() const = 0;

  // --- App shell ---
  virtual QString shellTagline() const = 0;
  // The nav getters give labels and nothing else; which page an entry opens is decided where the
  // text is used.
  virtual QString navHome() const = 0;
  virtual QString navFiles() const = 0;
  virtual QString navPdfViewer() const = 0;
  virtual QString navImages() const = 0;
  virtual QString navTools() const = 0;
  virtual QString navEditPdf() const = 0;
  virtual QString navSignatures() const = 0;
  virtual QString navConvertPdf() const = 0;
  virtual QString navCompress() const = 0;
  virtual QString navProtect() const = 0;
  virtual QString navOcr() const = 0;
  virtual QString navOrganize() const = 0;
  virtual QString navSettings() const = 0;
  virtual QString navPdfToolsSection() const = 0;
  virtual QString shellSearchHint() const = 0;
  virtual QString shellAdd() const = 0;
  virtual QString addSheetTitle() const = 0;
  virtual QString addSheetOpenPdf() const = 0;

  // --- Account ---
  virtual QString accountSignIn() const = 0;
  virtual QString accountMyAccount() const = 0;

  // --- Home and files screens ---
  virtual QString homeHeroTitle() const = 0;
  virtual QString homeHeroText() const = 0;
  virtual QString homeOpenPdf() const = 0;
  virtual QString homeCreatePdf() const = 0;
  virtual QString homeContinue() const = 0;
  virtual QString homeQuickTools() const = 0;
  virtual QString homeSeeAll() const = 0;
  virtual QString homeNoResults() const = 0;
  virtual QString homeRecentFiles() const = 0;
  virtual QString homeConvertImages() const = 0;
  virtual QString homeConvertImagesText() const = 0;
  virtual QString homeConvertImagesDrop() const = 0;
  virtual QString homeRecommended() const = 0;
  virtual QString homePrivacyTitle() const = 0;
  virtual QString homePrivacyText() const = 0;
  virtual QString homeDropPdf() const = 0;
  // Five pairs of Title and Text for the tour. Its buttons and its counter stand in the section on
  // settings and first run. A sixth pair would also mean a total of 6 in the calls to
  // tourCounter().
  virtual QString tourOpenPdfTitle() const = 0;
  virtual QString tourOpenPdfText() const = 0;
  virtual QString tourToolsTitle() const = 0;
  virtual QString tourToolsText() const = 0;
  virtual QString tourImagesTitle() const = 0;
  virtual QString tourImagesText() const = 0;
  virtual QString tourMenuTitle() const = 0;
  virtual QString tourMenuText() const = 0;
  virtual QString tourSettingsTitle() const = 0;
  virtual QString tourSettingsText() const = 0;
  virtual QString filesTitle() const = 0;
  virtual QString favoritesTitle() const = 0;
  // The files screen's label; settingsClearRecents() is the one for the settings. A new wording
  // for one does not reach the other.
  virtual QString filesClearRecents() const = 0;

  // --- Tools screen ---
  virtual QString toolsTitle() const = 0;
  virtual QString toolsLine() const = 0;
  virtual QString toolsSearchHint() const = 0;
  virtual QString toolsOrganizeTitle() const = 0;
  virtual QString toolsOrganizeSubtitle() const = 0;
  virtual QString toolsConvertTitle() const = 0;
  virtual QString toolsConvertSubtitle() const = 0;
  virtual QString toolsEditTitle() const = 0;
  virtual QString toolsEditSubtitle() const = 0;
  virtual QString toolsProtectTitle() const = 0;
  virtual QString toolsProtectSubtitle() const = 0;
  virtual QString toolsNoMatch() const = 0;

  // --- Mending and data safety ---
  // The tooltip of a page's back arrow.
  virtual QString backTooltip() const = 0;
  // A file named on the command line whose name the system's encoding cannot hold.
  virtual QString incomingNameInvalid() const = 0;
  // A file that could not be opened because the private folder for opened files (folder)
  // is not ours.
  virtual QString incomingFolderUnsafe(const QString& name, const QString& folder) const = 0;
  // A file that could not be copied in to be opened.
  virtual QString incomingCopyFailed(const QString& name) const = 0;

  // --- Tool frame and single-document tools ---
  virtual QString toolDropPrompt() const = 0;
  virtual QString toolNoPdfYet() const = 0;
  // The size arrives as finished text, for example toolPagesDetail(12, "1.4 MB"), so its unit and
  // decimal sign are the caller's choice; the default QLocale, which follows the active language,
  // is there for that. The pages stay a number so that the language can inflect the word.
  virtual QString toolPagesDetail(int pages, const QString& size) const = 0;
  // The order is done, then total: four of ten is toolProcessing(4, 10). The returned text is a
  // snapshot, so a moving display has to ask again after each step.
  virtual QString toolProcessing(int done, int total) const = 0;
  virtual QString toolFileSaved() const = 0;
  virtual QString toolNothingToApply() const = 0;
  // Three separate messages, each with the document's name, so that the user can tell which file
  // is meant and whether it could not be read, needs a password or could not be saved.
  virtual QString toolUnreadable(const QString& name) const = 0;
  virtual QString toolPasswordProtected(const QString& name) const = 0;
  virtual QString toolSaveFailed(const QString& name) const = 0;
  virtual QString toolChangePdf() const = 0;
  virtual QString toolConverting() const = 0;
  virtual QString toolPrivacyNote() const = 0;
  virtual QString toolBack() const = 0;
  virtual QString toolHowItWorks() const = 0;
  virtual QString toolTitlePdf() const = 0;
  virtual QString toolTitlePages() const = 0;
  virtual QString toolPagesCard() const = 0;
  virtual QString toolSize() const = 0;
  // Gets the page count and can therefore name the last page. toolPagesInvalid() below takes no
  // argument and has to stay general, whereas splitInvalid() gets the count again.
  virtual QString toolPagesHint(int pageCount) const = 0;
  virtual QString toolPagesInvalid() const = 0;
  virtual QString guideTitle() const = 0;
  virtual QString guideToggle() const = 0;
  // Page headings are called TitleA, and some tools have a TitleB too. In this section clean,
  // numbers, watermark, header, gray, redact, blank and extract have both; rotate, delete, repair,
  // reverse, duplicate, crop, flatten and split have TitleA alone. Code that treats the tools
  // alike cannot count on a TitleB.
  virtual QString rotateTitleA() const = 0;
  virtual QString rotateSubtitle() const = 0;
  virtual QString rotateAction() const = 0;
  virtual QString rotateRotation() const = 0;
  virtual QString rotateLeft() const = 0;
  virtual QString rotateRight() const = 0;
  virtual QString rotateHalf() const = 0;
  // Labels for the choice of pages only; the set of pages behind a choice is worked out by the
  // caller.
  virtual QString rotateAll() const = 0;
  virtual QString rotateOdd() const = 0;
  virtual QString rotateEven() const = 0;
  virtual QString rotateChoose() const = 0;
  virtual QString deleteTitleA() const = 0;
  virtual QString deleteSubtitle() const = 0;
  virtual QString deleteAction() const = 0;
  virtual QString deleteCard() const = 0;
  virtual QString deleteEveryPage() const = 0;
  virtual QString deleteTypeHint() const = 0;
  // The second number is what is left, not the total, unlike in the getters that take done and
  // total: 3 pages taken out of 10 give deleteSummary(3, 7).
  virtual QString deleteSummary(int deleted, int remaining) const = 0;
  virtual QString repairTitleA() const = 0;
  virtual QString repairSubtitle() const = 0;
  virtual QString repairAction() const = 0;
  virtual QString repairNote() const = 0;
  virtual QString reverseTitleA() const = 0;
  virtual QString reverseSubtitle() const = 0;
  virtual QString reverseAction() const = 0;
  // Needs the page count, unlike repairNote() or cleanNote(), so it can be asked for only once the
  // document's pages have been counted.
  virtual QString reverseNote(int pageCount) const = 0;
  virtual QString duplicateTitleA() const = 0;
  virtual QString duplicateSubtitle() const = 0;
  virtual QString duplicateAction() const = 0;
  virtual QString duplicateCopies() const = 0;
  virtual QString cleanTitleA() const = 0;
  virtual QString cleanTitleB() const = 0;
  virtual QString cleanSubtitle() const = 0;
  virtual QString cleanAction() const = 0;
  virtual QString cleanNote() const = 0;
  virtual QString numbersTitleA() const = 0;
  virtual QString numbersTitleB() const = 0;
  virtual QString numbersSubtitle() const = 0;
  virtual QString numbersAction() const = 0;
  virtual QString numbersPosition() const = 0;
  // Six getters, one for each corner and for the two centres, so the compiler catches a position
  // that does not exist. imageToolPosition() takes a number instead and has no such check.
  virtual QString numbersTopLeft() const = 0;
  virtual QString numbersTopCenter() const = 0;
  virtual QString numbersTopRight() const = 0;
  virtual QString numbersBottomLeft() const = 0;
  virtual QString numbersBottomCenter() const = 0;
  virtual QString numbersBottomRight() const = 0;
  virtual QString numbersFormat() const = 0;
  virtual QString numbersPageWord() const = 0;
  virtual QString numbersStartAt() const = 0;
  virtual QString watermarkTitleA() const = 0;
  virtual QString watermarkTitleB() const = 0;
  virtual QString watermarkSubtitle() const = 0;
  virtual QString watermarkAction() const = 0;
  virtual QString watermarkText() const = 0;
  virtual QString watermarkHint() const = 0;
  virtual QString watermarkLook() const = 0;
  virtual QString watermarkOpacity() const = 0;
  virtual QString watermarkDiagonal() const = 0;
  virtual QString watermarkRepeat() const = 0;
  virtual QString cropTitleA() const = 0;
  virtual QString cropSubtitle() const = 0;
  virtual QString cropAction() const = 0;
  virtual QString cropMargins() const = 0;
  // Labels for the margins of a page; the image tools have their own four, beginning with
  // imageToolMarginLeft().
  virtual QString cropTop() const = 0;
  virtual QString cropBottom() const = 0;
  virtual QString cropLeft() const = 0;
  virtual QString cropRight() const = 0;
  virtual QString headerTitleA() const = 0;
  virtual QString headerTitleB() const = 0;
  virtual QString headerSubtitle() const = 0;
  virtual QString headerAction() const = 0;
  virtual QString headerCard() const = 0;
  // The one text in this tool's group without the header prefix, so a search for that prefix
  // misses it.
  virtual QString footerCard() const = 0;
  virtual QString headerNote() const = 0;
  virtual QString headerHint() const = 0;
  virtual QString grayTitleA() const = 0;
  virtual QString grayTitleB() const = 0;
  virtual QString graySubtitle() const = 0;
  virtual QString grayAction() const = 0;
  virtual QString grayNote() const = 0;
  virtual QString redactTitleA() const = 0;
  virtual QString redactTitleB() const = 0;
  virtual QString redactSubtitle() const = 0;
  virtual QString redactAction() const = 0;
  virtual QString redactCard() const = 0;
  virtual QString redactHint() const = 0;
  virtual QString redactNote() const = 0;
  // There is a redactNotFound() for a search without a hit, so a caller need not pass 0 here.
  virtual QString redactMatches(int matches) const = 0;
  virtual QString redactNotFound() const = 0;
  virtual QString flattenTitleA() const = 0;
  virtual QString flattenSubtitle() const = 0;
  virtual QString flattenAction() const = 0;
  virtual QString flattenNote() const = 0;
  virtual QString blankTitleA() const = 0;
  virtual QString blankTitleB() const = 0;
  virtual QString blankSubtitle() const = 0;
  virtual QString blankAction() const = 0;
  virtual QString blankWhere() const = 0;
  virtual QString blankAtStart() const = 0;
  virtual QString blankAtEnd() const = 0;
  virtual QString blankAfterPage() const = 0;
  virtual QString blankAmount() const = 0;
  virtual QString extractTitleA() const = 0;
  virtual QString extractTitleB() const = 0;
  virtual QString extractSubtitle() const = 0;
  virtual QString extractAction() const = 0;
  virtual QString extractNote() const = 0;
  virtual QString extractNoText() const = 0;
  virtual QString splitTitleA() const = 0;
  virtual QString splitSubtitle() const = 0;
  virtual QString splitHow() const = 0;
  // Three ways to split, each with a Title and a Subtitle. Hints exist only for ranges and for
  // extracting, so code that runs over the three ways has to allow for one without a hint.
  virtual QString splitEachTitle() const = 0;
  virtual QString splitEachSubtitle() const = 0;
  virtual QString splitRangesTitle() const = 0;
  virtual QString splitRangesSubtitle() const = 0;
  virtual QString splitExtractTitle() const = 0;
  virtual QString splitExtractSubtitle() const = 0;
  virtual QString splitRangesHint() const = 0;
  virtual QString splitExtractHint() const = 0;
  virtual QString splitInvalid(int pageCount) const = 0;
  // This action text takes the document's page count, splitCreate() below the number of files.
  // Both are ints, so the caller must keep them apart and work out the number of files before
  // asking for the second.
  virtual QString splitEachAction(int pageCount) const = 0;
  virtual QString splitCreate(int files) const = 0;
  // Counts files, while mergeSaved() counts pages. The types are the same, so the wrong count
  // would pass the compiler.
  virtual QString splitSaved(int files) const = 0;
  virtual QString toolCancel() const = 0;
  virtual QString toolCancelled() const = 0;

  // --- Tools with their own screens ---
  virtual QString compressTitleA() const = 0;
  virtual QString compressSubtitle() const = 0;
  virtual QString compressLevelCard() const = 0;
  // The title and compressLevelSubtitle() belong together only when called with the same i. The
  // compiler does not check an int index: the order of the levels in both language classes and the
  // order the callers count in have to change together, or a level gets another one's text.
  virtual QString compressLevelTitle(int i) const = 0;
  virtual QString compressLevelSubtitle(int i) const = 0;
  virtual QString compressResult() const = 0;
  virtual QString compressBefore() const = 0;
  virtual QString compressAfter() const = 0;
  virtual QString compressAlreadyOptimized() const = 0;
  // Takes a whole number. A double passed here is cut towards zero, 12.7 becoming 12, so a caller
  // that wants 13 has to round first.
  virtual QString compressYouSave(int p) const = 0;
  virtual QString compressReplaced(int n, int count) const = 0;
  virtual QString compressAction() const = 0;
  virtual QString compressSave() const = 0;
  virtual QString mergeTitleA() const = 0;
  virtual QString mergeSubtitle() const = 0;
  virtual QString mergeAddPdf() const = 0;
  virtual QString mergeDropTitle() const = 0;
  virtual QString mergeDropSubtitle() const = 0;
  virtual QString mergeChooseFiles() const = 0;
  virtual QString mergePageCount(int n) const = 0;
  virtual QString mergeRemove() const = 0;
  // Two counts in one text, and each may need its own singular or plural: mergeStatus(2, 1) is as
  // possible as mergeStatus(1, 2).
  virtual QString mergeStatus(int n, int pages) const = 0;
  virtual QString mergeNeedTwo() const = 0;
  virtual QString mergeAction(int n) const = 0;
  virtual QString mergeSaved(int pages) const = 0;
  virtual QString protectTitleA() const = 0;
  virtual QString protectTitleB() const = 0;
  virtual QString protectSubtitle() const = 0;
  virtual QString protectPassword() const = 0;
  virtual QString protectRepeat() const = 0;
  // Three separate reasons to refuse a password: too short, not repeated alike, or holding
  // characters outside Latin-1. None takes an argument, so if the text names a minimum length, a
  // change of that length means changing the text in both languages.
  virtual QString protectTooShort() const = 0;
  virtual QString protectMismatch() const = 0;
  virtual QString protectNotLatin1() const = 0;
  virtual QString protectStandard() const = 0;
  virtual QString protectHigh() const = 0;
  virtual QString protectImagesNote() const = 0;
  virtual QString protectForgetNote() const = 0;
  virtual QString protectButton() const = 0;
  virtual QString protectExporting(int done, int total) const = 0;
  virtual QString protectSaved() const = 0;
  virtual QString unlockTitleA() const = 0;
  virtual QString unlockSubtitle() const = 0;
  virtual QString unlockWrong() const = 0;
  virtual QString unlockNote() const = 0;
  virtual QString unlockNoPassword() const = 0;
  virtual QString unlockButton() const = 0;
  virtual QString unlockSaved() const = 0;

  // --- Page editor ---

  // --- Images and scanning ---
  virtual QString convTitleA() const = 0;
  virtual QString convTitleB() const = 0;
  virtual QString convSubtitle() const = 0;
  virtual QString convAddMore() const = 0;
  // Title and subtitle again share the index i. It has no type of its own, so nothing stops the
  // mode meant for imageToolTitle() from being passed here by mistake.
  virtual QString convModeTitle(int i) const = 0;
  virtual QString convModeSubtitle(int i) const = 0;
  virtual QString convDropTitle() const = 0;
  virtual QString convDropSubtitle() const = 0;
  virtual QString convChooseImages() const = 0;
  virtual QString convSelected(int n) const = 0;
  virtual QString convClearAll() const = 0;
  virtual QString convResult() const = 0;
  // The direction lies in the choice between this getter and convLarger(), not in a sign. The
  // caller has to compare the two sizes before it knows which one to ask.
  virtual QString convSmaller(int d) const = 0;
  virtual QString convLarger(int d) const = 0;
  virtual QString convEdit() const = 0;
  virtual QString convCrop() const = 0;
  virtual QString convRemove() const = 0;
  virtual QString convEditImage() const = 0;
  virtual QString convCropTitle() const = 0;
  virtual QString convRotateLeft() const = 0;
  virtual QString convRotateRight() const = 0;
  virtual QString convFlipH() const = 0;
  virtual QString convFlipV() const = 0;
  virtual QString convSquare() const = 0;
  virtual QString convPresets() const = 0;
  // One letter apart from convPresets() above, but the argument tells them apart: a call that
  // mixes up the two names does not compile.
  virtual QString convPreset(int i) const = 0;
  virtual QString convOutputFormat() const = 0;
  virtual QString convHeicSvgSoon() const = 0;
  // The format is passed as text, for example "JPG", so another format without transparency needs
  // no new getter.
  virtual QString convNoTransparency(const QString& format) const = 0;
  virtual QString convImageQuality() const = 0;
  virtual QString convOutputSize() const = 0;
  virtual QString convKeepSize() const = 0;
  virtual QString convPercentOfSize(int p) const = 0;
  virtual QString convMoreOptions() const = 0;
  virtual QString convKeepExif() const = 0;
  virtual QString convRename() const = 0;
  virtual QString convConverting() const = 0;
  virtual QString convConvertingCount(int done, int total) const = 0;
  virtual QString convConvertN(int n) const = 0;
  virtual QString convCancel() const = 0;
  virtual QString convPrivacy() const = 0;
  virtual QString convHeic(const QString& name) const = 0;
  virtual QString convCancelled() const = 0;
  virtual QString convFilesSaved(int n) const = 0;
  // One getter for several image tools, with mode saying which; imageToolSubtitle() must get the
  // same mode. Since mode is an int and not an enum, the compiler does not warn about a value left
  // out, so a new tool has to be added by hand to both getters in both languages.
  virtual QString imageToolTitle(int mode) const = 0;
  virtual QString imageToolSubtitle(int mode) const = 0;
  virtual QString imageToolDropPrompt() const = 0;
  virtual QString imageToolChange() const = 0;
  virtual QString imageToolNoImage() const = 0;
  virtual QString imageToolSave() const = 0;
  virtual QString imageToolCouldNotRead(const QString& name) const = 0;
  virtual QString imageToolWebpFallback() const = 0;
  virtual QString imageToolOneSaved() const = 0;
  virtual QString imageToolPercentage() const = 0;
  virtual QString imageToolWidth() const = 0;
  virtual QString imageToolRatio() const = 0;
  virtual QString imageToolFree() const = 0;
  virtual QString imageToolMarginLeft() const = 0;
  virtual QString imageToolMarginTop() const = 0;
  virtual QString imageToolMarginRight() const = 0;
  virtual QString imageToolMarginBottom() const = 0;
  virtual QString imageToolTurnLeft() const = 0;
  virtual QString imageToolTurnRight() const = 0;
  virtual QString imageToolFlipH() const = 0;
  virtual QString imageToolFlipV() const = 0;
  virtual QString imageToolAngle() const = 0;
  virtual QString imageToolText() const = 0;
  virtual QString imageToolSize() const = 0;
  virtual QString imageToolOpacity() const = 0;
  virtual QString imageToolWhite() const = 0;
  virtual QString imageToolBlack() const = 0;
  virtual QString imageToolRed() const = 0;
  virtual QString imageToolTiled() const = 0;
  // The meaning of pos is an agreement between the callers and both language classes, as is that
  // of filter in imageToolFilterName(). A new or moved entry has to be changed in all three places
  // at once.
  virtual QString imageToolPosition(int pos) const = 0;
  virtual QString imageToolTopText() const = 0;
  virtual QString imageToolBottomText() const = 0;
  virtual QString imageToolPixelateNote() const = 0;
  virtual QString imageToolPixelSize() const = 0;
  virtual QString imageToolClearAreas() const = 0;
  virtual QString imageToolFilter() const = 0;
  virtual QString imageToolFilterName(int filter) const = 0;
  virtual QString imageToolBrightness() const = 0;
  virtual QString imageToolContrast() const = 0;
  virtual QString imageToolSaturation() const = 0;
  virtual QString imageToolBlur() const = 0;
  virtual QString imageToolFormatQuality() const = 0;
  virtual QString imageToolQuality() const = 0;
  // Both arguments are strings, already formatted by the caller. The original comes first;
  // swapped, the call still compiles and the line states the two the wrong way round.
  virtual QString imageToolResultLine(const QString& original, const QString& result) const = 0;
  virtual QString scanTitleA() const = 0;
  virtual QString scanTitleB() const = 0;
  virtual QString scanSubtitle() const = 0;
  virtual QString scanChooseImages() const = 0;
  virtual QString scanEmptyTitle() const = 0;
  virtual QString scanEmptyText() const = 0;
  virtual QString scanFilter() const = 0;
  virtual QString scanFilterColor() const = 0;
  virtual QString scanFilterGrayscale() const = 0;
  virtual QString scanFilterBlackWhite() const = 0;
  virtual QString scanCreate() const = 0;
  // Depends on the number of pages, so it has to be asked for again whenever a page is added or
  // removed; scanCreate() above needs no count and does not change with it.
  virtual QString scanCreatePages(int n) const = 0;
  virtual QString scanNote() const = 0;
  virtual QString scanRotate() const = 0;
  virtual QString scanRemove() const = 0;
  virtual QString scanUnreadable() const = 0;
  virtual QString scanSaved() const = 0;

  // --- Host and text recognition ---
  virtual QString unsavedFormTitle() const = 0;
  virtual QString unsavedFormMessage() const = 0;
  virtual QString unsavedDiscard() const = 0;
  virtual QString unsavedKeep() const = 0;
  virtual QString ocrTitleLead() const = 0;
  virtual QString ocrTitleAccent() const = 0;
  virtual QString ocrSubtitle() const = 0;
  virtual QString ocrPrompt() const = 0;
  virtual QString ocrUnreadable(const QString& name) const = 0;
  virtual QString ocrLanguageTitle() const = 0;
  // The ocrLanguage texts are labels, and asking for one selects nothing. The language of the app
  // itself is changed by setActiveLanguage() alone.
  virtual QString ocrLanguageAuto() const = 0;
  virtual QString ocrLanguageSpanish() const = 0;
  virtual QString ocrLanguageEnglish() const = 0;
  virtual QString ocrOnDevice() const = 0;
  virtual QString ocrResultTitle() const = 0;
  virtual QString ocrNoText() const = 0;
  virtual QString ocrProgress(int done, int count) const = 0;
  virtual QString ocrRun() const = 0;
  virtual QString ocrCancel() const = 0;
  virtual QString ocrCopy() const = 0;
  virtual QString ocrSaveTxt() const = 0;
  virtual QString ocrSaveSearchable() const = 0;
  virtual QString ocrPage(int page) const = 0;
  virtual QString ocrCancelled() const = 0;
  virtual QString ocrCopied() const = 0;
  virtual QString ocrUnavailable() const = 0;
  // The message comes from outside these texts and goes in as it is, so it may be in another
  // language than the sentence around it.
  virtual QString ocrFailed(const QString& message) const = 0;

  // --- Desktop viewer ---
  virtual QString deskHome() const = 0;
  virtual QString deskOpenPdf() const = 0;
  virtual QString deskSearchDialogHint() const = 0;
  virtual QString deskToolsPanel() const = 0;
  virtual QString deskPreferences() const = 0;
  virtual QString deskExport() const = 0;
  virtual QString deskShare() const = 0;
  virtual QString deskPages() const = 0;
  virtual QString deskContinuous() const = 0;
  virtual QString deskTwoPages() const = 0;
  virtual QString deskHorizontal() const = 0;
  virtual QString deskZoomOut() const = 0;
  virtual QString deskZoomIn() const = 0;
  // A switch with two states has two getters, this one and deskExitFullScreen(), and likewise
  // deskCollapseMenu() and deskShowMenu(). The texts know nothing of the state: the caller picks
  // one and has to ask anew when the state changes.
  virtual QString deskFullScreen() const = 0;
  virtual QString deskExitFullScreen() const = 0;
  virtual QString deskFile() const = 0;
  virtual QString deskCollapseMenu() const = 0;
  virtual QString deskShowMenu() const = 0;
  // A tab, a card and a navigation entry on the same subject have separate getters, such as
  // deskTabProtect(), deskCardProtect() and navProtect(). Choose by the place where the text
  // stands, not by the subject alone.
  virtual QString deskTabHome() const = 0;
  virtual QString deskTabView() const = 0;
  virtual QString deskTabComment() const = 0;
  virtual QString deskTabEdit() const = 0;
  virtual QString deskTabOrganize() const = 0;
  virtual QString deskTabConvert() const = 0;
  virtual QString deskTabProtect() const = 0;
  virtual QString deskTabSign() const = 0;
  virtual QString deskTabOcr() const = 0;
  virtual QString deskTabMore() const = 0;
  virtual QString deskUnderline() const = 0;
  virtual QString deskStrikeout() const = 0;
  virtual QString deskNote() const = 0;
  virtual QString deskImage() const = 0;
  virtual QString deskFitWidth() const = 0;
  virtual QString deskFirst() const = 0;
  virtual QString deskLast() const = 0;
  virtual QString deskLine() const = 0;
  virtual QString deskArrow() const = 0;
  virtual QString deskRectangle() const = 0;
  virtual QString deskEllipse() const = 0;
  virtual QString deskStamp() const = 0;
  virtual QString deskEraser() const = 0;
  virtual QString deskEditText() const = 0;
  virtual QString deskPageNumbers() const = 0;
  virtual QString deskHeaderFooter() const = 0;
  virtual QString deskWatermark() const = 0;
  virtual QString deskCropPdf() const = 0;
  virtual QString deskRotatePdf() const = 0;
  virtual QString deskDeletePages() const = 0;
  virtual QString deskReversePages() const = 0;
  virtual QString deskDuplicatePages() const = 0;
  virtual QString deskSplitPdf() const = 0;
  virtual QString deskMergePdf() const = 0;
  virtual QString deskRepairPdf() const = 0;
  virtual QString deskPdfToImage() const = 0;
  virtual QString deskGrayscale() const = 0;
  virtual QString deskRemovePassword() const = 0;
  virtual QString deskFindRedact() const = 0;
  virtual QString deskCleanMetadata() const = 0;
  virtual QString deskComparePdf() const = 0;
  virtual QString deskWordCount() const = 0;
  virtual QString deskShowBookmarks() const = 0;
  virtual QString deskDocumentProperties() const = 0;
  virtual QString deskHidePanel() const = 0;
  virtual QString deskBookmarksUnreadable() const = 0;
  virtual QString deskPdfTools() const = 0;
  // The cards come as a text and a second one ending in Sub, except deskCardMore(), which has no
  // Sub. Code that fills the cards in a loop has to allow for that one.
  virtual QString deskCardEdit() const = 0;
  virtual QString deskCardEditSub() const = 0;
  virtual QString deskCardComment() const = 0;
  virtual QString deskCardCommentSub() const = 0;
  virtual QString deskCardOrganize() const = 0;
  virtual QString deskCardOrganizeSub() const = 0;
  virtual QString deskCardConvert() const = 0;
  virtual QString deskCardConvertSub() const = 0;
  virtual QString deskCardProtect() const = 0;
  virtual QString deskCardProtectSub() const = 0;
  virtual QString deskCardSign() const = 0;
  virtual QString deskCardSignSub() const = 0;
  virtual QString deskCardOcr() const = 0;
  virtual QString deskCardOcrSub() const = 0;
  virtual QString deskCardMore() const = 0;
  // Labels for the document's properties. None takes the value, so the caller sets the value
  // beside the label and formats it itself.
  virtual QString deskPropName() const = 0;
  virtual QString deskPropPages() const = 0;
  virtual QString deskPropFileSize() const = 0;
  virtual QString deskPropFormat() const = 0;
  virtual QString deskPropModified() const = 0;
  virtual QString deskPropLocation() const = 0;
  virtual QString deskPropPageSize() const = 0;
  virtual QString deskQuickActions() const = 0;
  // Getters starting with fileMenu name the entries of the file menu; the ones below that start
  // with plain file belong to the dialogs and messages around it.
  virtual QString fileMenuBack() const = 0;
  virtual QString fileMenuNewDocument() const = 0;
  virtual QString fileMenuRevert() const = 0;
  virtual QString fileMenuRename() const = 0;
  virtual QString fileMenuMove() const = 0;
  virtual QString fileMenuDelete() const = 0;
  virtual QString fileMenuCloseAll() const = 0;
  virtual QString fileMenuExit() const = 0;
  virtual QString fileMenuBrowse() const = 0;
  virtual QString fileMenuRecentFiles() const = 0;
  virtual QString fileMenuFindInRecents() const = 0;
  virtual QString fileMenuNoRecents() const = 0;
  virtual QString fileNewDocumentName() const = 0;
  virtual QString fileCancel() const = 0;
  virtual QString fileDone() const = 0;
  virtual QString fileFolderPermissions() const = 0;
  virtual QString fileGoneMeanwhile() const = 0;
  virtual QString fileDeleteTitle() const = 0;
  virtual QString fileDiscardTitle() const = 0;
  virtual QString fileDiscardText() const = 0;
  virtual QString fileDiscard() const = 0;
  // Takes the name so that the message can say which one is in use, as fileDeleteText() does for
  // the file to be deleted. fileDeleteTitle() has no argument, so the name has to appear in the
  // text below it.
  virtual QString fileNameTaken(const QString& name) const = 0;
  virtual QString fileDeleteText(const QString& name) const = 0;
  // Words and characters are qint64, so a very large count is not cut at the limit of a 32-bit
  // int, 2147483647. The three numbers convert silently into one another, so the order words,
  // characters, pages must be kept.
  virtual QString fileWordCountText(qint64 words, qint64 characters, int pages) const = 0;

  // --- Settings and first run ---
  virtual QString settingsTitle() const = 0;
  virtual QString settingsBack() const = 0;
  virtual QString settingsAppearance() const = 0;
  virtual QString settingsThemeSystem() const = 0;
  virtual QString settingsThemeLight() const = 0;
  virtual QString settingsThemeDark() const = 0;
  virtual QString settingsLanguage() const = 0;
  // A label for the automatic choice, not a language code. lookupAppLocalizations() knows only
  // "en" and "es", so that choice has to be resolved to one of the two before setActiveLanguage()
  // is called.
  virtual QString settingsLanguageAuto() const = 0;
  virtual QString settingsTourTitle() const = 0;
  virtual QString settingsTourText() const = 0;
  virtual QString settingsTourButton() const = 0;
  virtual QString settingsDefaultViewerTitle() const = 0;
  // One text for the state in which the app already is the default viewer, and
  // defaultViewerOffer() for the other. The caller has to find out the state first.
  virtual QString defaultViewerIsDefault() const = 0;
  virtual QString defaultViewerOffer() const = 0;
  virtual QString defaultViewerMake() const = 0;
  // These three are the settings page's texts about the what's-new card; the card's own texts
  // begin with whatsNewTitle().
  virtual QString settingsWhatsNewTitle() const = 0;
  virtual QString settingsWhatsNewText() const = 0;
  virtual QString settingsWhatsNewButton() const = 0;
  virtual QString settingsPrivacyTitle() const = 0;
  virtual QString settingsPrivacyText() const = 0;
  virtual QString settingsDataTitle() const = 0;
  virtual QString settingsDataText() const = 0;
  virtual QString settingsClearRecents() const = 0;
  virtual QString clearRecentsTitle() const = 0;
  virtual QString clearRecentsText() const = 0;
  virtual QString clearRecentsCancel() const = 0;
  virtual QString clearRecentsConfirm() const = 0;
  virtual QString recentsCleared() const = 0;
  virtual QString settingsAboutTitle() const = 0;
  // The what's-new card shows this text under its title, while the version remembered as seen is
  // kWhatsNewVersion in the card's state header. Nothing here ties the two values together, so
  // check both when the version changes.
  virtual QString appVersion() const = 0;
  virtual QString onboardingSkip() const = 0;
  virtual QString onboardingNext() const = 0;
  virtual QString onboardingStart() const = 0;
  virtual QString onboardingWelcomeTitle() const = 0;
  virtual QString onboardingWelcomeText() const = 0;
  virtual QString onboardingToolsTitle() const = 0;
  virtual QString onboardingToolsText() const = 0;
  virtual QString onboardingPrivateTitle() const = 0;
  virtual QString onboardingPrivateText() const = 0;
  virtual QString tourSkip() const = 0;
  virtual QString tourNext() const = 0;
  virtual QString tourDone() const = 0;
  // The order is step, then total. With the five pairs of tour texts above, step 2 is
  // tourCounter(2, 5).
  virtual QString tourCounter(int step, int total) const = 0;
  // WhatsNewOverlay uses it twice, as the visible title and as the accessible name that a screen
  // reader gets.
  virtual QString whatsNewTitle() const = 0;
  // A Title and a Text make up one line of the card. The order of the lines is set by
  // whatsNewItems(), not by the order here. A new line needs a pair of getters, their definitions
  // in both languages, and an entry in that list with its icon; without the entry the texts exist
  // but are not shown.
  virtual QString whatsNewFormsTitle() const = 0;
  virtual QString whatsNewFormsText() const = 0;
  virtual QString whatsNewPasswordTitle() const = 0;
  virtual QString whatsNewPasswordText() const = 0;
  // Labels the card's button, whose press calls dismiss() on the notifier.
  virtual QString whatsNewGotIt() const = 0;

  // --- Account, and PDFs from Office files and web pages ---
  virtual QString officeTitleA() const = 0;
  virtual QString officeSubtitle() const = 0;
  virtual QString officeTapToChoose() const = 0;
  virtual QString officeKinds() const = 0;
  virtual QString officeConvertButton() const = 0;
  virtual QString officeSheetNote() const = 0;
  virtual QString officeTextNote() const = 0;
  virtual QString officeSaved() const = 0;
  virtual QString officeReadFailed(const QString& name) const = 0;
  virtual QString htmlTitleA() const = 0;
  virtual QString htmlSubtitle() const = 0;
  virtual QString htmlAddress() const = 0;
  // The example address is supplied by the caller, so both languages can show the same one and it
  // can change without touching the texts.
  virtual QString htmlInvalidAddress(const QString& example) const = 0;
  virtual QString htmlNote() const = 0;
  virtual QString htmlDownloadFailed() const = 0;
  virtual QString htmlNotAvailable() const = 0;

};

// Names only, as nothing in this header needs the full classes: the objects are handed out under
// the base type, so users of the texts need not include the language headers. The source file does
// include them, because std::make_unique needs the complete types.
class AppLocalizationsEn;
class AppLocalizationsEs;

// "en" gives English, "es" Spanish; any other code is an ArgumentError.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& language);

// How the app view obtains the localizations object for a resolved language.
class AppLocalizationsDelegate {
public:
  // True exactly for "en" and "es".
  static bool isSupported(const QString& language);
  // The object for a supported language, made at once (nothing is read from disk).
  static std::unique_ptr<AppLocalizations> load(const QString& language) {
    // An unsupported code ends in an ArgumentError, so ask isSupported() first when the code comes
    // from outside. A locale name such as "en_US" is not supported and has to be reduced to "en"
    // beforehand.
    return lookupAppLocalizations(language);
  }
  // The texts are compiled in, so a loaded object never needs reloading.
  static bool shouldReload() { return false; }
};

// The active localizations object (English until the app view has resolved the language).
const AppLocalizations& l10n();

// Makes "en" or "es" the active language (the app view calls this). The toolkit's own
// texts (standard dialog buttons, text-field menus) and the default QLocale follow it.
void setActiveLanguage(const QString& language);

}  // namespace zarn
