/*
 * Supplies the English wording for a PDF and image application, from tool titles and dialogs to
 * errors and progress lines. The methods are const, return a QString by value and use nothing but
 * literals and their own arguments, so there is no shared state and no required call order. They
 * work in four ways: a fixed literal, a template filled by QString::arg or joined with +, a choice
 * between singular and plural, or a pick by index. The result is built at call time, so text
 * already on screen stays as it is until the caller asks again.
 */
#include "l10n/app_localizations_en.h"
#include <QStringList>

namespace zarn {

// --- App ---
QString AppLocalizationsEn::appTitle() const { return QStringLiteral("Zarn"); }

// --- Shared controls ---
QString AppLocalizationsEn::uploadPromptSubtitle() const { return QStringLiteral("or drag and drop it here"); }
// Reads on into uploadPromptSubtitle, which starts in lower case with "or": "Choose file", then
// "or drag and drop it here". A new wording for one of the two has to keep the pair readable as a
// single phrase.
QString AppLocalizationsEn::uploadPromptButton() const { return QStringLiteral("Choose file"); }
QString AppLocalizationsEn::newChipLabel() const { return QStringLiteral("New"); }

// --- Saving files and the saved dialog ---
QString AppLocalizationsEn::savedTo() const { return QStringLiteral("Saved to "); }
QString AppLocalizationsEn::savedTitle() const { return QStringLiteral("Done"); }
QString AppLocalizationsEn::savedStartNew() const { return QStringLiteral("Start a new one"); }
// The same words as unsavedKeep, but in another situation: here the file has just been saved,
// there the user is being warned about unsaved form fields. The texts are stored separately, so
// changing one leaves the other as it was.
QString AppLocalizationsEn::savedKeepEditing() const { return QStringLiteral("Keep editing"); }
// Wording for an age too small to count. The counting methods below do not fall back to it:
// relativeMinutes(0) gives "0 minutes ago", so the caller has to pick this text itself when the
// difference is under one minute.
QString AppLocalizationsEn::relativeJustNow() const { return QStringLiteral("Just now"); }
// Only exactly 1 takes the singular literal, which has no placeholder and so skips arg altogether.
// Other values, zero and negatives included, go through the plural template: 5 gives "5 minutes
// ago". English needs just these two forms; a language with more plural classes could not copy
// this condition as it stands.
QString AppLocalizationsEn::relativeMinutes(int n) const { return n == 1 ? QStringLiteral("1 minute ago") : QStringLiteral("%1 minutes ago").arg(n); }
// No carrying between units happens here. relativeHours(30) gives "30 hours ago", not "1 day ago",
// so the caller decides where minutes end, hours begin and days take over.
QString AppLocalizationsEn::relativeHours(int n) const { return n == 1 ? QStringLiteral("1 hour ago") : QStringLiteral("%1 hours ago").arg(n); }
// Takes qint64 where the two methods above take int. That is the type QDateTime::daysTo returns,
// so a day difference can be passed without narrowing. arg has an overload for it, and the
// singular test works the same way.
QString AppLocalizationsEn::relativeDays(qint64 n) const { return n == 1 ? QStringLiteral("1 day ago") : QStringLiteral("%1 days ago").arg(n); }

// --- Recent files ---
QString AppLocalizationsEn::recentFavorite() const { return QStringLiteral("Favorite"); }
// Speaks of the list and not of the file. Text that deletes from disk uses other words, as in
// fileMenuDelete, and the two should stay easy to tell apart because one can be undone by opening
// the file again and the other cannot.
QString AppLocalizationsEn::recentRemove() const { return QStringLiteral("Remove from recents"); }
// Holds the same sentence as fileMenuNoRecents. Both are separate literals, so a change of wording
// has to be made in both places if the recents list and the file menu are to keep saying the same
// thing.
QString AppLocalizationsEn::recentEmptyTitle() const { return QStringLiteral("No recent files yet. Open a PDF to get started."); }
QString AppLocalizationsEn::recentEmptyText() const { return QStringLiteral("Open a PDF and it will show up here so you can get back to it fast."); }
// "Open PDF" is also the result of addSheetOpenPdf, homeOpenPdf, editorOpenPdf and deskOpenPdf.
// Each has its own literal, so renaming the action across the application means editing all five.
QString AppLocalizationsEn::recentOpenPdf() const { return QStringLiteral("Open PDF"); }

// --- Opening documents ---
QString AppLocalizationsEn::openNotPermitted() const { return QStringLiteral("The system no longer allows opening this file from Recents. Pick it again once."); }
QString AppLocalizationsEn::openChoose() const { return QStringLiteral("Choose"); }
// One of two distinct failures for a remembered file. openNotPermitted covers a file that the
// system refuses to open until it is picked again; this one covers a file that is no longer at its
// old path. Swapping them would send the user to the wrong remedy.
QString AppLocalizationsEn::openFileGone() const { return QStringLiteral("The file is no longer in its original location."); }
QString AppLocalizationsEn::passwordTitle() const { return QStringLiteral("This PDF is protected"); }
QString AppLocalizationsEn::passwordPrompt(const QString& name) const { return QStringLiteral("Enter the password to open “") + name + QStringLiteral("”."); }
QString AppLocalizationsEn::passwordHint() const { return QStringLiteral("Password"); }
// unlockWrong returns the same sentence for the tool that removes a password. This one belongs
// with the prompt for opening a protected document, and neither calls the other.
QString AppLocalizationsEn::passwordWrong() const { return QStringLiteral("Wrong password. Try again."); }
QString AppLocalizationsEn::passwordShow() const { return QStringLiteral("Show password"); }
// Together with passwordShow this labels two opposite actions. The words describe what pressing
// the control will do and not the present state, so this text suits the moment when the password
// is visible.
QString AppLocalizationsEn::passwordHide() const { return QStringLiteral("Hide password"); }
QString AppLocalizationsEn::passwordCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::passwordOpen() const { return QStringLiteral("Open"); }

// --- Viewer bookmarks ---
QString AppLocalizationsEn::bookmarksTitle() const { return QStringLiteral("Bookmarks"); }
// States that the document has no bookmarks at all. A failure to read them has its own text,
// deskBookmarksUnreadable; showing this one after a read error would tell the user something false
// about the document.
QString AppLocalizationsEn::bookmarksEmpty() const { return QStringLiteral("This document has no bookmarks."); }
QString AppLocalizationsEn::bookmarksClose() const { return QStringLiteral("Close"); }

// --- Viewer screen ---
QString AppLocalizationsEn::viewerOpenError() const { return QStringLiteral("This PDF could not be opened. It may be damaged or protected."); }
QString AppLocalizationsEn::viewerRetry() const { return QStringLiteral("Retry"); }
// Promises a blue highlight and the gesture of clicking and typing. The colour is only named here
// and not set here, so a change to how form fields are drawn has to be matched in this sentence.
QString AppLocalizationsEn::viewerFormBanner() const { return QStringLiteral("This PDF has fields you can fill in. They are highlighted in blue: click one and type."); }
QString AppLocalizationsEn::viewerSaveFilledCopy() const { return QStringLiteral("Save filled copy"); }
// The leading space is part of the value, so the suffix can be attached directly to a base name:
// "form" becomes "form (filled)". It has to go before the extension, because adding it to
// "form.pdf" would give "form.pdf (filled)".
QString AppLocalizationsEn::viewerFilledSuffix() const { return QStringLiteral(" (filled)"); }
QString AppLocalizationsEn::viewerFileSaved() const { return QStringLiteral("File saved."); }
QString AppLocalizationsEn::viewerActionFailed() const { return QStringLiteral("The action could not be completed. Try again."); }
QString AppLocalizationsEn::viewerClose() const { return QStringLiteral("Close"); }
QString AppLocalizationsEn::viewerSearchInDocument() const { return QStringLiteral("Search in document"); }
QString AppLocalizationsEn::viewerFitToPage() const { return QStringLiteral("Fit to page"); }
QString AppLocalizationsEn::viewerMoreActions() const { return QStringLiteral("More"); }
QString AppLocalizationsEn::viewerShareFile() const { return QStringLiteral("Share file"); }
QString AppLocalizationsEn::viewerPrint() const { return QStringLiteral("Print"); }
QString AppLocalizationsEn::viewerSaveAs() const { return QStringLiteral("Save as"); }
// Stands in for the match counter when a search finds nothing. viewerMatchOf does not treat zero
// specially and would give "0 of 0", so the caller has to choose between the two.
QString AppLocalizationsEn::viewerNoMatches() const { return QStringLiteral("No matches"); }
QString AppLocalizationsEn::viewerPreviousMatch() const { return QStringLiteral("Previous match"); }
QString AppLocalizationsEn::viewerNextMatch() const { return QStringLiteral("Next match"); }
QString AppLocalizationsEn::viewerPreviousPage() const { return QStringLiteral("Previous page"); }
QString AppLocalizationsEn::viewerNextPage() const { return QStringLiteral("Next page"); }
QString AppLocalizationsEn::viewerToolAddText() const { return QStringLiteral("Add text"); }
QString AppLocalizationsEn::viewerToolHighlight() const { return QStringLiteral("Highlight"); }
QString AppLocalizationsEn::viewerToolDraw() const { return QStringLiteral("Draw"); }
QString AppLocalizationsEn::viewerToolShapes() const { return QStringLiteral("Shapes"); }
QString AppLocalizationsEn::viewerToolSign() const { return QStringLiteral("Sign PDF"); }
// "Cover" is meant as blacking out and not as a front page: toolCoverSubtitle says "Remove content
// for good", and editorToolRedact returns the same word. A translation has to follow that meaning.
QString AppLocalizationsEn::viewerToolCover() const { return QStringLiteral("Cover"); }
QString AppLocalizationsEn::viewerToolCompress() const { return QStringLiteral("Compress PDF"); }
QString AppLocalizationsEn::viewerToolProtect() const { return QStringLiteral("Protect PDF"); }
QString AppLocalizationsEn::viewerToolConvert() const { return QStringLiteral("Convert PDF"); }
QString AppLocalizationsEn::viewerToolOcr() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEn::viewerToolOrganize() const { return QStringLiteral("Organize pages"); }
// Each arg call replaces the lowest-numbered placeholder still present, so the first fills %1 and
// the second %2. viewerPageOf(3, 12) gives "Page 3 of 12". The values are printed as they come, so
// a caller that counts pages from zero has to add one first.
QString AppLocalizationsEn::viewerPageOf(int current, int count) const { return QStringLiteral("Page %1 of %2").arg(current).arg(count); }
// Uses the same filling order as viewerPageOf but without the leading word, which leaves a compact
// counter: viewerMatchOf(2, 7) gives "2 of 7".
QString AppLocalizationsEn::viewerMatchOf(int current, int count) const { return QStringLiteral("%1 of %2").arg(current).arg(count); }

// --- Tool catalogue ---
QString AppLocalizationsEn::comingSoon(const QString& name) const { return QStringLiteral("%1 is coming soon.").arg(name); }
// From here on the catalogue comes in title and subtitle pairs that share a stem. The titles are
// noun or verb phrases without a final stop, which lets them serve as the name in comingSoon:
// toolScanTitle would give "Scan document is coming soon."
QString AppLocalizationsEn::toolScanTitle() const { return QStringLiteral("Scan document"); }
QString AppLocalizationsEn::toolScanSubtitle() const { return QStringLiteral("Photos to PDF with filters"); }
QString AppLocalizationsEn::toolMergeTitle() const { return QStringLiteral("Merge PDF"); }
QString AppLocalizationsEn::toolMergeSubtitle() const { return QStringLiteral("Combine several files"); }
QString AppLocalizationsEn::toolSplitTitle() const { return QStringLiteral("Split PDF"); }
QString AppLocalizationsEn::toolSplitSubtitle() const { return QStringLiteral("Separate by pages"); }
QString AppLocalizationsEn::toolOrganizeTitle() const { return QStringLiteral("Organize pages"); }
QString AppLocalizationsEn::toolOrganizeSubtitle() const { return QStringLiteral("Reorder, delete or extract"); }
QString AppLocalizationsEn::toolImageToPdfTitle() const { return QStringLiteral("Image to PDF"); }
QString AppLocalizationsEn::toolImageToPdfSubtitle() const { return QStringLiteral("Convert images"); }
QString AppLocalizationsEn::toolPdfToImageTitle() const { return QStringLiteral("PDF to Image"); }
QString AppLocalizationsEn::toolPdfToImageSubtitle() const { return QStringLiteral("JPG, PNG, etc."); }
// Title and subtitle use two expressions for one operation, "Remove password" and "Unlock a PDF".
// The screen texts further down follow the title: unlockButton returns the same "Remove password".
QString AppLocalizationsEn::toolUnlockTitle() const { return QStringLiteral("Remove password"); }
QString AppLocalizationsEn::toolUnlockSubtitle() const { return QStringLiteral("Unlock a PDF"); }
// This pair, the Sign PDF pair and the Cover pair are repeated word for word by the editorStart
// methods in the page editor section. An edit to one of these six texts has to be carried over
// there if the catalogue and the editor are to agree.
QString AppLocalizationsEn::toolEditPdfTitle() const { return QStringLiteral("Edit PDF"); }
QString AppLocalizationsEn::toolEditPdfSubtitle() const { return QStringLiteral("Change text, images and more"); }
QString AppLocalizationsEn::toolSignPdfTitle() const { return QStringLiteral("Sign PDF"); }
QString AppLocalizationsEn::toolSignPdfSubtitle() const { return QStringLiteral("Digital signature"); }
QString AppLocalizationsEn::toolCoverTitle() const { return QStringLiteral("Cover"); }
QString AppLocalizationsEn::toolCoverSubtitle() const { return QStringLiteral("Remove content for good"); }
QString AppLocalizationsEn::toolConvertPdfTitle() const { return QStringLiteral("Convert PDF"); }
QString AppLocalizationsEn::toolConvertPdfSubtitle() const { return QStringLiteral("To Word, Excel, PowerPoint, etc."); }
QString AppLocalizationsEn::toolCompressTitle() const { return QStringLiteral("Compress PDF"); }
QString AppLocalizationsEn::toolCompressSubtitle() const { return QStringLiteral("Reduce the size"); }
QString AppLocalizationsEn::toolProtectTitle() const { return QStringLiteral("Protect PDF"); }
QString AppLocalizationsEn::toolProtectSubtitle() const { return QStringLiteral("With a password"); }
QString AppLocalizationsEn::toolDeletePagesTitle() const { return QStringLiteral("Delete pages"); }
QString AppLocalizationsEn::toolDeletePagesSubtitle() const { return QStringLiteral("Remove what is extra"); }
QString AppLocalizationsEn::toolRotateTitle() const { return QStringLiteral("Rotate PDF"); }
QString AppLocalizationsEn::toolRotateSubtitle() const { return QStringLiteral("Turn pages"); }
QString AppLocalizationsEn::toolRepairTitle() const { return QStringLiteral("Repair PDF"); }
QString AppLocalizationsEn::toolRepairSubtitle() const { return QStringLiteral("Recover a damaged PDF"); }
QString AppLocalizationsEn::toolPageNumbersTitle() const { return QStringLiteral("Page numbers"); }
QString AppLocalizationsEn::toolPageNumbersSubtitle() const { return QStringLiteral("Number your pages"); }
QString AppLocalizationsEn::toolWatermarkTitle() const { return QStringLiteral("Watermark"); }
QString AppLocalizationsEn::toolWatermarkSubtitle() const { return QStringLiteral("Text over the PDF"); }
QString AppLocalizationsEn::toolCropTitle() const { return QStringLiteral("Crop PDF"); }
QString AppLocalizationsEn::toolCropSubtitle() const { return QStringLiteral("Remove margins"); }
QString AppLocalizationsEn::toolCompareTitle() const { return QStringLiteral("Compare PDF"); }
QString AppLocalizationsEn::toolCompareSubtitle() const { return QStringLiteral("Differences between versions"); }
QString AppLocalizationsEn::toolOfficeToPdfTitle() const { return QStringLiteral("Office to PDF"); }
QString AppLocalizationsEn::toolOfficeToPdfSubtitle() const { return QStringLiteral("Word, Excel, PowerPoint, TXT"); }
QString AppLocalizationsEn::toolWebToPdfTitle() const { return QStringLiteral("Web to PDF"); }
QString AppLocalizationsEn::toolWebToPdfSubtitle() const { return QStringLiteral("Web page to PDF"); }
QString AppLocalizationsEn::toolReverseTitle() const { return QStringLiteral("Reverse pages"); }
QString AppLocalizationsEn::toolReverseSubtitle() const { return QStringLiteral("Last to first"); }
QString AppLocalizationsEn::toolDuplicateTitle() const { return QStringLiteral("Duplicate pages"); }
QString AppLocalizationsEn::toolDuplicateSubtitle() const { return QStringLiteral("Repeat pages"); }
QString AppLocalizationsEn::toolCleanMetadataTitle() const { return QStringLiteral("Clean metadata"); }
QString AppLocalizationsEn::toolCleanMetadataSubtitle() const { return QStringLiteral("Remove hidden data"); }
QString AppLocalizationsEn::toolHeaderFooterTitle() const { return QStringLiteral("Header and footer"); }
QString AppLocalizationsEn::toolHeaderFooterSubtitle() const { return QStringLiteral("Text above and below"); }
QString AppLocalizationsEn::toolGrayscaleTitle() const { return QStringLiteral("Convert to grayscale"); }
QString AppLocalizationsEn::toolGrayscaleSubtitle() const { return QStringLiteral("Grayscale"); }
QString AppLocalizationsEn::toolFlattenTitle() const { return QStringLiteral("Flatten PDF"); }
QString AppLocalizationsEn::toolFlattenSubtitle() const { return QStringLiteral("Lock annotations and forms"); }
QString AppLocalizationsEn::toolBlankPagesTitle() const { return QStringLiteral("Blank pages"); }
QString AppLocalizationsEn::toolBlankPagesSubtitle() const { return QStringLiteral("Add empty sheets"); }
QString AppLocalizationsEn::toolExtractTextTitle() const { return QStringLiteral("Extract text"); }
QString AppLocalizationsEn::toolExtractTextSubtitle() const { return QStringLiteral("PDF to .txt file"); }
// Redaction by search, as opposed to the Cover tool, where the area is marked by hand.
// redactAction and deskFindRedact return the same three words, while redactTitleA and redactTitleB
// split them into two halves.
QString AppLocalizationsEn::toolFindRedactTitle() const { return QStringLiteral("Find and redact"); }
QString AppLocalizationsEn::toolFindRedactSubtitle() const { return QStringLiteral("Redact by word"); }
QString AppLocalizationsEn::toolOcrTitle() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEn::toolOcrSubtitle() const { return QStringLiteral("Image to text"); }
// Starts the image tools, eight title and subtitle pairs. imageToolTitle and imageToolSubtitle
// hold the same sixteen texts again, picked by a mode number that follows the order used here: 0
// is Compress image and 7 is Photo editor. A new wording has to be entered in both places, and a
// new tool inserted in the middle would shift the numbers there.
QString AppLocalizationsEn::toolImageCompressTitle() const { return QStringLiteral("Compress image"); }
QString AppLocalizationsEn::toolImageCompressSubtitle() const { return QStringLiteral("Shrink your photos without visible quality loss."); }
QString AppLocalizationsEn::toolImageResizeTitle() const { return QStringLiteral("Resize image"); }
QString AppLocalizationsEn::toolImageResizeSubtitle() const { return QStringLiteral("Change the size by percentage or by width in pixels."); }
QString AppLocalizationsEn::toolImageCropTitle() const { return QStringLiteral("Crop image"); }
QString AppLocalizationsEn::toolImageCropSubtitle() const { return QStringLiteral("Pick a ratio or adjust the margins by hand."); }
QString AppLocalizationsEn::toolImageRotateTitle() const { return QStringLiteral("Rotate and flip"); }
QString AppLocalizationsEn::toolImageRotateSubtitle() const { return QStringLiteral("Turn 90°, flip or straighten with a free angle."); }
QString AppLocalizationsEn::toolImageWatermarkTitle() const { return QStringLiteral("Image watermark"); }
QString AppLocalizationsEn::toolImageWatermarkSubtitle() const { return QStringLiteral("Put your text over the image, in a corner or tiled."); }
QString AppLocalizationsEn::toolMemeTitle() const { return QStringLiteral("Make a meme"); }
QString AppLocalizationsEn::toolMemeSubtitle() const { return QStringLiteral("Top and bottom text in the classic style."); }
QString AppLocalizationsEn::toolPixelateTitle() const { return QStringLiteral("Pixelate areas"); }
QString AppLocalizationsEn::toolPixelateSubtitle() const { return QStringLiteral("Hide faces, plates or data by dragging over the image."); }
QString AppLocalizationsEn::toolPhotoEditorTitle() const { return QStringLiteral("Photo editor"); }
QString AppLocalizationsEn::toolPhotoEditorSubtitle() const { return QStringLiteral("Brightness, contrast, saturation, blur and filters."); }

// --- App shell ---
QString AppLocalizationsEn::shellTagline() const { return QStringLiteral("Read · Edit · Convert · Do more"); }
QString AppLocalizationsEn::navHome() const { return QStringLiteral("Home"); }
QString AppLocalizationsEn::navFiles() const { return QStringLiteral("Files"); }
QString AppLocalizationsEn::navPdfViewer() const { return QStringLiteral("PDF viewer"); }
QString AppLocalizationsEn::navImages() const { return QStringLiteral("Images"); }
QString AppLocalizationsEn::navTools() const { return QStringLiteral("Tools"); }
QString AppLocalizationsEn::navEditPdf() const { return QStringLiteral("Edit PDF"); }
QString AppLocalizationsEn::navSignatures() const { return QStringLiteral("Signatures"); }
QString AppLocalizationsEn::navConvertPdf() const { return QStringLiteral("Convert PDF"); }
// Navigation entries are shorter than the matching catalogue titles in several cases: "Compress"
// here against "Compress PDF" in toolCompressTitle, "Protect" against "Protect PDF", "Organize"
// against "Organize pages". Using the catalogue text in their place would give the menu longer
// labels.
QString AppLocalizationsEn::navCompress() const { return QStringLiteral("Compress"); }
QString AppLocalizationsEn::navProtect() const { return QStringLiteral("Protect"); }
QString AppLocalizationsEn::navOcr() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEn::navOrganize() const { return QStringLiteral("Organize"); }
QString AppLocalizationsEn::navSettings() const { return QStringLiteral("Settings"); }
QString AppLocalizationsEn::navPdfToolsSection() const { return QStringLiteral("PDF tools"); }
QString AppLocalizationsEn::shellSearchHint() const { return QStringLiteral("Search files, tools..."); }
QString AppLocalizationsEn::shellAdd() const { return QStringLiteral("Add"); }
QString AppLocalizationsEn::addSheetTitle() const { return QStringLiteral("What do you want to do?"); }
QString AppLocalizationsEn::addSheetOpenPdf() const { return QStringLiteral("Open PDF"); }

// --- Account ---
QString AppLocalizationsEn::accountSignIn() const { return QStringLiteral("Sign in"); }
QString AppLocalizationsEn::accountMyAccount() const { return QStringLiteral("My account"); }

// --- Home and files screens ---
QString AppLocalizationsEn::homeHeroTitle() const { return QStringLiteral("Everything you need for your PDFs"); }
QString AppLocalizationsEn::homeHeroText() const { return QStringLiteral("Read, edit, convert, sign and much more. Fast, easy and all in one place."); }
QString AppLocalizationsEn::homeOpenPdf() const { return QStringLiteral("Open PDF"); }
QString AppLocalizationsEn::homeCreatePdf() const { return QStringLiteral("Create PDF"); }
QString AppLocalizationsEn::homeContinue() const { return QStringLiteral("Pick up where you left off"); }
QString AppLocalizationsEn::homeQuickTools() const { return QStringLiteral("Quick tools"); }
QString AppLocalizationsEn::homeSeeAll() const { return QStringLiteral("See all"); }
// Speaks of a search in general, while toolsNoMatch speaks of tools only. The general form fits a
// search that covers files as well as tools, which is what shellSearchHint offers.
QString AppLocalizationsEn::homeNoResults() const { return QStringLiteral("No results for your search."); }
QString AppLocalizationsEn::homeRecentFiles() const { return QStringLiteral("Recent files"); }
QString AppLocalizationsEn::homeConvertImages() const { return QStringLiteral("Convert images"); }
QString AppLocalizationsEn::homeConvertImagesText() const { return QStringLiteral("Convert your images into multiple formats quickly and professionally."); }
// The same sentence as convDropTitle on the converter screen. It names both dragging and tapping,
// so it holds only where both ways of adding images work.
QString AppLocalizationsEn::homeConvertImagesDrop() const { return QStringLiteral("Drag your images here or tap to choose them"); }
QString AppLocalizationsEn::homeRecommended() const { return QStringLiteral("Recommended for you"); }
QString AppLocalizationsEn::homePrivacyTitle() const { return QStringLiteral("Privacy"); }
// A statement about behaviour and not just a label. toolPrivacyNote and convPrivacy repeat it word
// for word, and settingsPrivacyText, onboardingPrivateText, accountHeroFilesStay and
// accountDeleteText make the same promise in other words. A feature that sent file contents
// elsewhere would make these texts untrue, so they have to be looked at together.
QString AppLocalizationsEn::homePrivacyText() const { return QStringLiteral("Everything is processed on your device. Your files are never uploaded to a server."); }
QString AppLocalizationsEn::homeDropPdf() const { return QStringLiteral("Drop the PDF to open it"); }
// First of five title and text pairs for the guided tour: opening a PDF, tools, images, menu and
// settings. tourCounter receives its total from the caller and does not derive it from these
// methods, so adding or dropping a pair here does not change the number shown.
QString AppLocalizationsEn::tourOpenPdfTitle() const { return QStringLiteral("Open a PDF"); }
QString AppLocalizationsEn::tourOpenPdfText() const { return QStringLiteral("Tap here to choose a PDF, or drag one into the window."); }
QString AppLocalizationsEn::tourToolsTitle() const { return QStringLiteral("Quick tools"); }
QString AppLocalizationsEn::tourToolsText() const { return QStringLiteral("Merge, split, organize pages and more, one tap away."); }
QString AppLocalizationsEn::tourImagesTitle() const { return QStringLiteral("Image converter"); }
QString AppLocalizationsEn::tourImagesText() const { return QStringLiteral("Convert, compress and edit images in batches."); }
QString AppLocalizationsEn::tourMenuTitle() const { return QStringLiteral("Your menu"); }
// Lists the menu entries by name, matching navHome, navFiles, navTools and navImages. If one of
// those labels changes, this sentence would describe a menu the user cannot find.
QString AppLocalizationsEn::tourMenuText() const { return QStringLiteral("Switch between home, files, tools and images."); }
QString AppLocalizationsEn::tourSettingsTitle() const { return QStringLiteral("Settings"); }
// Mentions exactly two settings, the theme and the language, which correspond to
// settingsAppearance and settingsLanguage. Moving either one to another screen would leave this
// step pointing at the wrong place.
QString AppLocalizationsEn::tourSettingsText() const { return QStringLiteral("Choose the light or dark theme and the language here."); }
QString AppLocalizationsEn::filesTitle() const { return QStringLiteral("Files"); }
QString AppLocalizationsEn::favoritesTitle() const { return QStringLiteral("Favorites"); }
// Shares its wording with settingsClearRecents. The question that goes with clearing is
// clearRecentsTitle, whose text adds that the files themselves are kept.
QString AppLocalizationsEn::filesClearRecents() const { return QStringLiteral("Clear recents"); }

// --- Tools screen ---
QString AppLocalizationsEn::toolsTitle() const { return QStringLiteral("Tools"); }
QString AppLocalizationsEn::toolsLine() const { return QStringLiteral("What do you need to do with your PDF?"); }
QString AppLocalizationsEn::toolsSearchHint() const { return QStringLiteral("Search a tool…"); }
// Opens four groups of tools, each with a title and a subtitle: organize, convert, edit and
// protect. The subtitles summarise what a group contains, so moving a tool from one group to
// another may call for a change of subtitle too.
QString AppLocalizationsEn::toolsOrganizeTitle() const { return QStringLiteral("Organize documents"); }
QString AppLocalizationsEn::toolsOrganizeSubtitle() const { return QStringLiteral("Merge, split and organize your files"); }
QString AppLocalizationsEn::toolsConvertTitle() const { return QStringLiteral("Convert files"); }
QString AppLocalizationsEn::toolsConvertSubtitle() const { return QStringLiteral("Convert between PDF, images and Office"); }
QString AppLocalizationsEn::toolsEditTitle() const { return QStringLiteral("Edit and improve"); }
QString AppLocalizationsEn::toolsEditSubtitle() const { return QStringLiteral("Edit, sign and optimize your PDFs"); }
QString AppLocalizationsEn::toolsProtectTitle() const { return QStringLiteral("Protect documents"); }
QString AppLocalizationsEn::toolsProtectSubtitle() const { return QStringLiteral("Keep your files safe"); }
QString AppLocalizationsEn::toolsNoMatch() const { return QStringLiteral("No tools match that name."); }


// --- Mending and data safety ---
QString AppLocalizationsEn::backTooltip() const { return QStringLiteral("Back"); }
// Takes no file name, unlike the two messages that follow. The name is the very thing that could
// not be read in the current locale, so the text identifies the problem without trying to print
// it.
QString AppLocalizationsEn::incomingNameInvalid() const {
  return QStringLiteral("A file could not be opened: its name is not valid in this system's language settings. Rename it and open it again.");
}
// Reports that the folder meant to hold opened files cannot be used, for one of two reasons that
// the text gives together: another owner, or something that is not a folder. The folder path is
// included because the user is asked to remove it by hand and has to know where it is.
QString AppLocalizationsEn::incomingFolderUnsafe(const QString& name, const QString& folder) const {
  // Passes both strings to one arg call, which replaces %1 and %2 in a single pass. With two
  // chained calls a file named "a%2.pdf" would first be inserted and then have its own "%2"
  // replaced by the folder. In a single pass the name stays as typed.
  return QStringLiteral("%1 could not be opened: the private folder for opened files, %2, belongs to another user or is not a folder. Remove it and open the file again.").arg(name, folder);
}
// The general failure for an incoming file, for when neither the name nor the folder explains it.
// It suggests checking read access, so it suits a copy that could not be made from the source.
QString AppLocalizationsEn::incomingCopyFailed(const QString& name) const {
  return QStringLiteral("%1 could not be opened. Check that the file can be read and try again.").arg(name);
}

// --- Tool frame and single-document tools ---
QString AppLocalizationsEn::toolDropPrompt() const { return QStringLiteral("Drag a PDF here or tap to choose it"); }
// mergeDropSubtitle returns the same sentence on the merge screen. Both are literals of their own,
// so the empty state of the single-document tools can be changed without touching merge.
QString AppLocalizationsEn::toolNoPdfYet() const { return QStringLiteral("You haven't chosen any PDF yet."); }
// Chaining is harmless in this order: the number goes in first and cannot contain a percent sign,
// and the size text goes in last, when no placeholder is left to search for. toolPagesDetail(12,
// "3.4 MB") gives "12 pages · 3.4 MB". The size arrives already formatted with its unit.
QString AppLocalizationsEn::toolPagesDetail(int pages, const QString& size) const { return QStringLiteral("%1 pages · %2").arg(pages).arg(size); }
// toolProcessing(3, 10) gives "Processing 3 of 10…". Nothing is clamped, so the caller decides
// whether done counts finished items or includes the one in progress. The final character is a
// single ellipsis and not three stops.
QString AppLocalizationsEn::toolProcessing(int done, int total) const { return QStringLiteral("Processing %1 of %2…").arg(done).arg(total); }
QString AppLocalizationsEn::toolFileSaved() const { return QStringLiteral("Done. File saved."); }
// Covers the case where the chosen options would leave the document as it is. It is not an error
// about the file, which has separate texts for unreadable, protected and unsaved documents just
// below.
QString AppLocalizationsEn::toolNothingToApply() const { return QStringLiteral("There is nothing to apply with those options."); }
// The quotes are escaped plain ones around the placeholder, unlike the curly pair in
// passwordPrompt. With a single arg call the inserted name is not searched again, so a name
// containing "%1" is shown unchanged.
QString AppLocalizationsEn::toolUnreadable(const QString& name) const { return QStringLiteral("Could not read \"%1\": the file is damaged or unsupported.").arg(name); }
// Kept apart from toolUnreadable because the remedy differs: a protected file is intact and
// becomes usable after its password is removed, which the toolUnlock entry of the catalogue
// offers. Reporting it as damaged would stop the user there.
QString AppLocalizationsEn::toolPasswordProtected(const QString& name) const { return QStringLiteral("\"%1\" is password protected. Remove the password before using it.").arg(name); }
QString AppLocalizationsEn::toolSaveFailed(const QString& name) const { return QStringLiteral("\"%1\" could not be saved. Check the folder and try again.").arg(name); }
QString AppLocalizationsEn::toolChangePdf() const { return QStringLiteral("Change PDF"); }
// Gives no progress numbers. Where the amount of work is known, toolProcessing shows it; this text
// suits a conversion reported as one step. convConverting holds the same words for images.
QString AppLocalizationsEn::toolConverting() const { return QStringLiteral("Converting..."); }
QString AppLocalizationsEn::toolPrivacyNote() const { return QStringLiteral("Everything is processed on your device. Your files are never uploaded to a server."); }
QString AppLocalizationsEn::toolBack() const { return QStringLiteral("Back"); }
QString AppLocalizationsEn::toolHowItWorks() const { return QStringLiteral("How it works"); }
// One of two generic second halves for a screen heading, next to toolTitlePages. Several leads
// that end in a space have no second half of their own, and these words complete them: "Repair "
// with "PDF", or "Delete " with "pages". The lower case of "pages" is intended for that position,
// while toolPagesCard has the capitalised form that stands alone.
QString AppLocalizationsEn::toolTitlePdf() const { return QStringLiteral("PDF"); }
QString AppLocalizationsEn::toolTitlePages() const { return QStringLiteral("pages"); }
QString AppLocalizationsEn::toolPagesCard() const { return QStringLiteral("Pages"); }
QString AppLocalizationsEn::toolSize() const { return QStringLiteral("Size"); }
// Shows three accepted forms in one hint: the range 1-3, the single page 5 and the open range 8-.
// The page count is added at the end, so a document of 20 pages gives "E.g. 1-3, 5, 8- (of 20)".
// The samples are constant and are not adapted to a shorter document. If the page syntax changes,
// this hint and toolPagesInvalid have to follow.
QString AppLocalizationsEn::toolPagesHint(int pageCount) const { return QStringLiteral("E.g. 1-3, 5, 8- (of %1)").arg(pageCount); }
QString AppLocalizationsEn::toolPagesInvalid() const { return QStringLiteral("Invalid pages. Use numbers and ranges, like 1-3, 5."); }
QString AppLocalizationsEn::guideTitle() const { return QStringLiteral("How it works"); }
QString AppLocalizationsEn::guideToggle() const { return QStringLiteral("Show or hide the guide"); }
// The trailing space is deliberate content: headings are stored in two halves, and the first
// brings the gap between them. Trimming it would run the words together, as in "Rotatepages". A
// translation with another word order has to fit the same split into a first and a second half.
QString AppLocalizationsEn::rotateTitleA() const { return QStringLiteral("Rotate "); }
QString AppLocalizationsEn::rotateSubtitle() const { return QStringLiteral("Turn every page or only the ones you choose."); }
QString AppLocalizationsEn::rotateAction() const { return QStringLiteral("Rotate pages"); }
QString AppLocalizationsEn::rotateRotation() const { return QStringLiteral("Rotation"); }
// Direction is part of the text, since the angle alone would not tell left from right. rotateHalf
// needs no direction because a half turn ends the same either way. convRotateLeft and
// convRotateRight repeat these two labels for images.
QString AppLocalizationsEn::rotateLeft() const { return QStringLiteral("90° left"); }
QString AppLocalizationsEn::rotateRight() const { return QStringLiteral("90° right"); }
QString AppLocalizationsEn::rotateHalf() const { return QStringLiteral("180°"); }
QString AppLocalizationsEn::rotateAll() const { return QStringLiteral("All"); }
QString AppLocalizationsEn::rotateOdd() const { return QStringLiteral("Odd"); }
QString AppLocalizationsEn::rotateEven() const { return QStringLiteral("Even"); }
QString AppLocalizationsEn::rotateChoose() const { return QStringLiteral("Choose"); }
QString AppLocalizationsEn::deleteTitleA() const { return QStringLiteral("Delete "); }
QString AppLocalizationsEn::deleteSubtitle() const { return QStringLiteral("Remove the pages you do not need and save the rest."); }
QString AppLocalizationsEn::deleteAction() const { return QStringLiteral("Delete pages"); }
QString AppLocalizationsEn::deleteCard() const { return QStringLiteral("Pages to delete"); }
// Guards the rule that a result must keep at least one page. organizeNoPagesLeft expresses the
// same limit on the organize screen, where pages are removed one at a time instead of being typed
// as a list.
QString AppLocalizationsEn::deleteEveryPage() const { return QStringLiteral("You cannot delete every page."); }
QString AppLocalizationsEn::deleteTypeHint() const { return QStringLiteral("Type the pages you want to remove."); }
// The order matters: pages removed first, pages kept second. For a document of 10 pages with 3
// chosen, deleteSummary(3, 7) gives "3 pages will be deleted and 7 will remain." Neither number is
// worked out here, so the caller has to make sure that they add up to the page count and that a
// page typed twice is counted once.
QString AppLocalizationsEn::deleteSummary(int deleted, int remaining) const { return QStringLiteral("%1 pages will be deleted and %2 will remain.").arg(deleted).arg(remaining); }
QString AppLocalizationsEn::repairTitleA() const { return QStringLiteral("Repair "); }
QString AppLocalizationsEn::repairSubtitle() const { return QStringLiteral("Try to recover a damaged PDF or one that does not open well."); }
QString AppLocalizationsEn::repairAction() const { return QStringLiteral("Repair PDF"); }
// Sets the expectation that a repair may be partial: the result is a rebuilt document made from
// the readable pages. The second sentence has to stay as long as unreadable pages can be left out,
// or a shorter result would look like a mistake.
QString AppLocalizationsEn::repairNote() const { return QStringLiteral("It rebuilds the document with the pages that can be read. If the file is badly damaged, not everything may be recovered."); }
QString AppLocalizationsEn::reverseTitleA() const { return QStringLiteral("Reverse "); }
QString AppLocalizationsEn::reverseSubtitle() const { return QStringLiteral("Put the pages in reverse order: last to first."); }
QString AppLocalizationsEn::reverseAction() const { return QStringLiteral("Reverse order"); }
// The count is the size of the whole document, since reversing leaves no page out. reverseNote(8)
// gives "The 8 pages will go from last to first. Text is kept." The last sentence sets this tool
// apart from the ones that turn pages into images.
QString AppLocalizationsEn::reverseNote(int pageCount) const { return QStringLiteral("The %1 pages will go from last to first. Text is kept.").arg(pageCount); }
QString AppLocalizationsEn::duplicateTitleA() const { return QStringLiteral("Duplicate "); }
// Says where the copies land: directly behind their source and not at the end. Repeating page 2 of
// a three-page document once therefore gives 1, 2, 2, 3. duplicateCopies labels the number of
// extra copies, not the resulting total.
QString AppLocalizationsEn::duplicateSubtitle() const { return QStringLiteral("Repeat the pages you choose, right after each one."); }
QString AppLocalizationsEn::duplicateAction() const { return QStringLiteral("Duplicate pages"); }
QString AppLocalizationsEn::duplicateCopies() const { return QStringLiteral("Copies of each page"); }
QString AppLocalizationsEn::cleanTitleA() const { return QStringLiteral("Clean "); }
// Second half of a heading with its own noun, used because neither of the generic halves fits.
// cleanTitleA ends in a space, so the two join as "Clean metadata", which is also what cleanAction
// returns in one piece.
QString AppLocalizationsEn::cleanTitleB() const { return QStringLiteral("metadata"); }
QString AppLocalizationsEn::cleanSubtitle() const { return QStringLiteral("Remove title, author and other hidden data from the document."); }
QString AppLocalizationsEn::cleanAction() const { return QStringLiteral("Clean metadata"); }
// Explains the method along with the result: a new copy is made that carries the pages over and
// leaves the document data behind. Since the copy is a new file, the source still holds its author
// and dates afterwards.
QString AppLocalizationsEn::cleanNote() const { return QStringLiteral("Creates a new copy with only the pages, without the original document data (author, program, dates). Text is kept."); }
QString AppLocalizationsEn::numbersTitleA() const { return QStringLiteral("Page "); }
QString AppLocalizationsEn::numbersTitleB() const { return QStringLiteral("numbers"); }
QString AppLocalizationsEn::numbersSubtitle() const { return QStringLiteral("Add numbering with the position and format you like."); }
QString AppLocalizationsEn::numbersAction() const { return QStringLiteral("Add numbers"); }
QString AppLocalizationsEn::numbersPosition() const { return QStringLiteral("Position"); }
QString AppLocalizationsEn::numbersTopLeft() const { return QStringLiteral("Top left"); }
QString AppLocalizationsEn::numbersTopCenter() const { return QStringLiteral("Top center"); }
QString AppLocalizationsEn::numbersTopRight() const { return QStringLiteral("Top right"); }
QString AppLocalizationsEn::numbersBottomLeft() const { return QStringLiteral("Bottom left"); }
QString AppLocalizationsEn::numbersBottomCenter() const { return QStringLiteral("Bottom center"); }
QString AppLocalizationsEn::numbersBottomRight() const { return QStringLiteral("Bottom right"); }
QString AppLocalizationsEn::numbersFormat() const { return QStringLiteral("Format"); }
// A bare word without a number or placeholder, unlike comparePage and ocrPage, which carry the
// number with them. Whoever uses it has to add the space and the digits.
QString AppLocalizationsEn::numbersPageWord() const { return QStringLiteral("Page"); }
QString AppLocalizationsEn::numbersStartAt() const { return QStringLiteral("Start at"); }
QString AppLocalizationsEn::watermarkTitleA() const { return QStringLiteral(""); }
QString AppLocalizationsEn::watermarkTitleB() const { return QStringLiteral("Watermark"); }
QString AppLocalizationsEn::watermarkSubtitle() const { return QStringLiteral("Put text over every page, as transparent as you want."); }
QString AppLocalizationsEn::watermarkAction() const { return QStringLiteral("Add watermark"); }
QString AppLocalizationsEn::watermarkText() const { return QStringLiteral("Text"); }
QString AppLocalizationsEn::watermarkHint() const { return QStringLiteral("E.g. CONFIDENTIAL"); }
QString AppLocalizationsEn::watermarkLook() const { return QStringLiteral("Look"); }
QString AppLocalizationsEn::watermarkOpacity() const { return QStringLiteral("Opacity"); }
QString AppLocalizationsEn::watermarkDiagonal() const { return QStringLiteral("Diagonal"); }
QString AppLocalizationsEn::watermarkRepeat() const { return QStringLiteral("Repeat across the page"); }
QString AppLocalizationsEn::cropTitleA() const { return QStringLiteral("Crop "); }
QString AppLocalizationsEn::cropSubtitle() const { return QStringLiteral("Remove margins from every page and adjust the visible area."); }
QString AppLocalizationsEn::cropAction() const { return QStringLiteral("Crop pages"); }
QString AppLocalizationsEn::cropMargins() const { return QStringLiteral("Margins to remove"); }
QString AppLocalizationsEn::cropTop() const { return QStringLiteral("Top"); }
QString AppLocalizationsEn::cropBottom() const { return QStringLiteral("Bottom"); }
QString AppLocalizationsEn::cropLeft() const { return QStringLiteral("Left"); }
QString AppLocalizationsEn::cropRight() const { return QStringLiteral("Right"); }
QString AppLocalizationsEn::headerTitleA() const { return QStringLiteral("Header and "); }
QString AppLocalizationsEn::headerTitleB() const { return QStringLiteral("footer"); }
QString AppLocalizationsEn::headerSubtitle() const { return QStringLiteral("Add text above and below every page, with the page number."); }
QString AppLocalizationsEn::headerAction() const { return QStringLiteral("Add header and footer"); }
QString AppLocalizationsEn::headerCard() const { return QStringLiteral("Header"); }
QString AppLocalizationsEn::footerCard() const { return QStringLiteral("Footer"); }
// The bracketed words are tokens that the user types into the header or footer. They are not
// placeholders of QString::arg, and the text is returned without any replacement. Their spelling
// has to match what the header and footer code looks for, so a translation may change the sentence
// around them but not the tokens.
QString AppLocalizationsEn::headerNote() const { return QStringLiteral("Use [n] for the page number and [total] for the total."); }
QString AppLocalizationsEn::headerHint() const { return QStringLiteral("Text (can be empty)"); }
QString AppLocalizationsEn::grayTitleA() const { return QStringLiteral("Convert to "); }
QString AppLocalizationsEn::grayTitleB() const { return QStringLiteral("grayscale"); }
QString AppLocalizationsEn::graySubtitle() const { return QStringLiteral("Turn the document into grayscale, handy for printing."); }
QString AppLocalizationsEn::grayAction() const { return QStringLiteral("Convert to grayscale"); }
// Warns of a lasting loss: pages are drawn again as pictures, so selectable text disappears.
// flattenNote gives the same warning for its tool. The notes for reversing and for cleaning
// metadata say the opposite, which makes these sentences part of how the tools differ and not
// decoration.
QString AppLocalizationsEn::grayNote() const { return QStringLiteral("Each page is regenerated in grayscale. Text can no longer be selected."); }
QString AppLocalizationsEn::redactTitleA() const { return QStringLiteral("Find and "); }
QString AppLocalizationsEn::redactTitleB() const { return QStringLiteral("redact"); }
QString AppLocalizationsEn::redactSubtitle() const { return QStringLiteral("Find words or numbers and cover them permanently."); }
QString AppLocalizationsEn::redactAction() const { return QStringLiteral("Find and redact"); }
QString AppLocalizationsEn::redactCard() const { return QStringLiteral("What to redact"); }
// The sample shows two terms separated by a comma, in line with the instruction in redactNote. It
// mixes digits and letters to show that both can be searched for. If the separator were changed,
// both texts would have to change with it.
QString AppLocalizationsEn::redactHint() const { return QStringLiteral("E.g. 12345678, Laura Gómez"); }
// Gives three facts that matter before running the tool: the separator, that pages with a match
// become images, and that the covered content is gone for good. Pages without a match are not
// mentioned as changed, so the text only holds while those are left as they were.
QString AppLocalizationsEn::redactNote() const { return QStringLiteral("Separate with commas. Pages with matches are saved as images and what is covered cannot be recovered."); }
QString AppLocalizationsEn::redactMatches(int matches) const { return QStringLiteral("%1 matches redacted.").arg(matches); }
// Used in place of redactMatches when nothing was found; a count of zero there would read "0
// matches redacted." This wording makes it plain that the text was not present, which matters to
// someone relying on the redaction.
QString AppLocalizationsEn::redactNotFound() const { return QStringLiteral("That text was not found in the document."); }
QString AppLocalizationsEn::flattenTitleA() const { return QStringLiteral("Flatten "); }
QString AppLocalizationsEn::flattenSubtitle() const { return QStringLiteral("Lock annotations, comments and forms so nobody can change them."); }
QString AppLocalizationsEn::flattenAction() const { return QStringLiteral("Flatten PDF"); }
QString AppLocalizationsEn::flattenNote() const { return QStringLiteral("Each page becomes an image: what you see is fixed. Text can no longer be selected."); }
QString AppLocalizationsEn::blankTitleA() const { return QStringLiteral("Insert "); }
QString AppLocalizationsEn::blankTitleB() const { return QStringLiteral("blank pages"); }
QString AppLocalizationsEn::blankSubtitle() const { return QStringLiteral("Add empty sheets at the start, the end or after a page."); }
QString AppLocalizationsEn::blankAction() const { return QStringLiteral("Insert pages"); }
QString AppLocalizationsEn::blankWhere() const { return QStringLiteral("Where"); }
QString AppLocalizationsEn::blankAtStart() const { return QStringLiteral("At the start"); }
QString AppLocalizationsEn::blankAtEnd() const { return QStringLiteral("At the end"); }
QString AppLocalizationsEn::blankAfterPage() const { return QStringLiteral("After page"); }
QString AppLocalizationsEn::blankAmount() const { return QStringLiteral("Amount"); }
QString AppLocalizationsEn::extractTitleA() const { return QStringLiteral("Extract "); }
QString AppLocalizationsEn::extractTitleB() const { return QStringLiteral("text"); }
QString AppLocalizationsEn::extractSubtitle() const { return QStringLiteral("Save all the text of the PDF in a .txt file."); }
QString AppLocalizationsEn::extractAction() const { return QStringLiteral("Extract text"); }
QString AppLocalizationsEn::extractNote() const { return QStringLiteral("Works with PDFs that have selectable text. For a scan, use OCR first."); }
// Tells the user after the attempt what extractNote says before it: a scan has no text to take
// out. It points to OCR as the next step, so it should be shown for a document without text and
// not for one that failed to open.
QString AppLocalizationsEn::extractNoText() const { return QStringLiteral("This PDF has no selectable text. Try the OCR tool."); }
QString AppLocalizationsEn::splitTitleA() const { return QStringLiteral("Split "); }
QString AppLocalizationsEn::splitSubtitle() const { return QStringLiteral("Separate a PDF by pages or ranges, or extract only the pages you need."); }
QString AppLocalizationsEn::splitHow() const { return QStringLiteral("How do you want to split it?"); }
QString AppLocalizationsEn::splitEachTitle() const { return QStringLiteral("Every page in its own file"); }
QString AppLocalizationsEn::splitEachSubtitle() const { return QStringLiteral("One PDF for each page of the document."); }
QString AppLocalizationsEn::splitRangesTitle() const { return QStringLiteral("By ranges"); }
QString AppLocalizationsEn::splitRangesSubtitle() const { return QStringLiteral("One PDF per range, for example 1-3, 4-6, 7-."); }
QString AppLocalizationsEn::splitExtractTitle() const { return QStringLiteral("Extract pages"); }
QString AppLocalizationsEn::splitExtractSubtitle() const { return QStringLiteral("A single PDF with the pages you choose."); }
// All three parts are ranges, and the last one is open at the end. The extract hint on the next
// line mixes single pages with one range, because there the parts end up in one file, while here
// each part becomes a PDF of its own. This sample would therefore lead to three files.
QString AppLocalizationsEn::splitRangesHint() const { return QStringLiteral("E.g.: 1-3, 4-6, 7-"); }
QString AppLocalizationsEn::splitExtractHint() const { return QStringLiteral("E.g.: 1, 3, 5-7"); }
// Only the upper limit is variable. For a document of 12 pages the text reads "Invalid range. Use
// numbers between 1 and 12, for example 1-3, 5." The lower limit is written into the sentence,
// since pages are counted from one for the user.
QString AppLocalizationsEn::splitInvalid(int pageCount) const { return QStringLiteral("Invalid range. Use numbers between 1 and %1, for example 1-3, 5.").arg(pageCount); }
// The argument is the page count, and the text uses it as the number of files, because this mode
// writes one file per page. splitCreate serves the modes where the number of files follows from
// the ranges instead.
QString AppLocalizationsEn::splitEachAction(int pageCount) const { return QStringLiteral("Split into %1 files").arg(pageCount); }
// splitCreate(1) returns the fixed "Create 1 file" and splitCreate(4) gives "Create 4 files". Zero
// takes the plural branch, so a caller that has no valid range yet would get "Create 0 files" and
// may prefer to disable the button.
QString AppLocalizationsEn::splitCreate(int files) const { return files == 1 ? QStringLiteral("Create 1 file") : QStringLiteral("Create %1 files").arg(files); }
QString AppLocalizationsEn::splitSaved(int files) const { return files == 1 ? QStringLiteral("1 file saved") : QStringLiteral("%1 files saved").arg(files); }
QString AppLocalizationsEn::toolCancel() const { return QStringLiteral("Cancel"); }
// convCancelled and ocrCancelled return the same sentence. It reports an ending chosen by the
// user, which should be kept apart from the failure texts so that a cancel does not look like an
// error.
QString AppLocalizationsEn::toolCancelled() const { return QStringLiteral("Operation cancelled."); }

// --- Tools with their own screens ---
QString AppLocalizationsEn::imagesTitleA() const { return QStringLiteral("PDF to "); }
QString AppLocalizationsEn::imagesTitleB() const { return QStringLiteral("images"); }
QString AppLocalizationsEn::imagesSubtitle() const { return QStringLiteral("Turn the pages of a PDF into PNG or JPG images."); }
QString AppLocalizationsEn::imagesResolution() const { return QStringLiteral("Resolution"); }
// Tests 0 and 1 and leaves everything else to the last branch, so 2, but also -1 or 9, gives the
// High label. The three figures are one, two and three times 72, the number of PDF units per inch,
// so they correspond to whole scale factors. The labels only describe: the scale used for
// rendering is chosen elsewhere and has to agree with this order.
QString AppLocalizationsEn::imagesResolutionLabel(int i) const { return i == 0 ? QStringLiteral("Low · 72 dpi") : i == 1 ? QStringLiteral("Standard · 144 dpi") : QStringLiteral("High · 216 dpi"); }
QString AppLocalizationsEn::imagesAllPages() const { return QStringLiteral("All pages"); }
QString AppLocalizationsEn::imagesChoosePages() const { return QStringLiteral("Choose pages"); }
// Counts images, which equals pages, since one page gives one image. imagesExport(1) uses the
// fixed singular and imagesExport(6) gives "Export 6 images".
QString AppLocalizationsEn::imagesExport(int n) const { return n == 1 ? QStringLiteral("Export 1 image") : QStringLiteral("Export %1 images").arg(n); }
QString AppLocalizationsEn::organizeTitleA() const { return QStringLiteral("Organize "); }
QString AppLocalizationsEn::organizeSubtitle() const { return QStringLiteral("Reorder by dragging, rotate or delete pages and save a new PDF."); }
QString AppLocalizationsEn::organizeDragHint() const { return QStringLiteral("Drag a page over another one to change the order."); }
QString AppLocalizationsEn::organizeNoPagesLeft() const { return QStringLiteral("The PDF cannot be left without pages."); }
// Describes the document as it would be saved now, after deletions, and not the one that was
// opened: of 10 pages with 2 removed the caller passes 8. organizeSaved reports the same kind of
// count once the file is written.
QString AppLocalizationsEn::organizeResultCount(int n) const { return n == 1 ? QStringLiteral("1 page in the result") : QStringLiteral("%1 pages in the result").arg(n); }
QString AppLocalizationsEn::organizeSave() const { return QStringLiteral("Save organized PDF"); }
QString AppLocalizationsEn::organizeRotateAll() const { return QStringLiteral("Rotate all"); }
QString AppLocalizationsEn::organizeReset() const { return QStringLiteral("Reset"); }
QString AppLocalizationsEn::organizeDeletePage() const { return QStringLiteral("Delete page"); }
QString AppLocalizationsEn::organizeSaved(int n) const { return n == 1 ? QStringLiteral("PDF saved (1 page).") : QStringLiteral("PDF saved (%1 pages).").arg(n); }
QString AppLocalizationsEn::compareTitleA() const { return QStringLiteral("Compare "); }
QString AppLocalizationsEn::compareSubtitle() const { return QStringLiteral("See what changed between two versions of a document."); }
QString AppLocalizationsEn::compareOriginal() const { return QStringLiteral("Original"); }
QString AppLocalizationsEn::compareNewVersion() const { return QStringLiteral("New version"); }
QString AppLocalizationsEn::compareTapToChoose() const { return QStringLiteral("Tap to choose"); }
QString AppLocalizationsEn::compareAction() const { return QStringLiteral("Compare"); }
QString AppLocalizationsEn::compareNoDifferences() const { return QStringLiteral("No differences were found."); }
// The changed count comes first and the total second: compareSummary(2, 9) gives "2 of 9 pages
// have changes." With no changes at all, compareNoDifferences is the clearer text, and the caller
// has to make that choice.
QString AppLocalizationsEn::compareSummary(int changed, int total) const { return QStringLiteral("%1 of %2 pages have changes.").arg(changed).arg(total); }
QString AppLocalizationsEn::comparePage(int page) const { return QStringLiteral("Page %1").arg(page); }
// Covers two documents of different length. Past the end of the shorter one there is nothing to
// compare a page with, so this text is shown and not a percentage from compareChangedShare.
QString AppLocalizationsEn::compareOnlyInOne() const { return QStringLiteral("Only exists in one file"); }
// The first percent sign starts the placeholder, and the second is plain text because no digit
// follows it. A value of "12.5" gives "12.5% changed". The share is passed as a string, so
// rounding and the decimal mark are settled by the caller.
QString AppLocalizationsEn::compareChangedShare(const QString& percent) const { return QStringLiteral("%1% changed").arg(percent); }
QString AppLocalizationsEn::convertTitleA() const { return QStringLiteral("Convert "); }
QString AppLocalizationsEn::convertSubtitle() const { return QStringLiteral("Turn the content of a PDF into Word, PowerPoint or plain text."); }
// The conditions are tried from left to right: 0 Word, 1 Excel, 2 PowerPoint, 3 text and 4
// Markdown. Images is the last branch and so answers 5 and any value outside the range too.
// convertChoiceDescription follows the same numbering; a format inserted in the middle has to be
// added to both and also to convertNoTextLayer.
QString AppLocalizationsEn::convertChoiceTitle(int i) const { return i == 0 ? QStringLiteral("Word (.docx)") : i == 1 ? QStringLiteral("Excel (.xlsx)") : i == 2 ? QStringLiteral("PowerPoint (.pptx)") : i == 3 ? QStringLiteral("Text (.txt)") : i == 4 ? QStringLiteral("Markdown (.md)") : QStringLiteral("Images (JPG, PNG)"); }
// Has to stay in step with convertChoiceTitle, since a card takes both texts with one index: 3
// gives "Text (.txt)" there and "Only the text, no formatting" here. The fallback for other values
// is again the image entry.
QString AppLocalizationsEn::convertChoiceDescription(int i) const { return i == 0 ? QStringLiteral("The document text, paragraph by paragraph") : i == 1 ? QStringLiteral("Simple tables, by lines") : i == 2 ? QStringLiteral("One slide per page, with the page as a picture") : i == 3 ? QStringLiteral("Only the text, no formatting") : i == 4 ? QStringLiteral("Text with basic headings and lists") : QStringLiteral("One image per page"); }
QString AppLocalizationsEn::convertLayoutNote() const { return QStringLiteral("The layout may vary: the text is kept, but not tables, columns or fonts."); }
QString AppLocalizationsEn::convertButton() const { return QStringLiteral("Convert"); }
QString AppLocalizationsEn::convertSaved() const { return QStringLiteral("Converted file saved."); }
// Picks the format name first and then inserts it as the argument of arg, so the sentence exists
// only once. The numbers are those of convertChoiceTitle, but the names are shorter and without
// the extension: 3 gives "Converting it to plain text would need OCR first." The last branch is
// Word, which answers 0 and every value that is not tested.
QString AppLocalizationsEn::convertNoTextLayer(int i) const { return QStringLiteral("This PDF has no text layer (it looks scanned). Converting it to %1 would need OCR first.").arg(i == 1 ? QStringLiteral("Excel") : i == 3 ? QStringLiteral("plain text") : i == 4 ? QStringLiteral("Markdown") : i == 2 ? QStringLiteral("PowerPoint") : QStringLiteral("Word")); }
QString AppLocalizationsEn::convertSheetTitle() const { return QStringLiteral("Which format do you want to export to?"); }
QString AppLocalizationsEn::convertSheetLine() const { return QStringLiteral("Pick a format; you can change it later."); }
QString AppLocalizationsEn::compressTitleA() const { return QStringLiteral("Compress "); }
// Announces that compression is selective: heavy pages are encoded again and the others keep their
// text. compressReplaced later reports how many pages were affected, so the two texts describe the
// same process before and after.
QString AppLocalizationsEn::compressSubtitle() const { return QStringLiteral("Make a PDF lighter. Only heavy pages are re-encoded; the text of the others is kept."); }
QString AppLocalizationsEn::compressLevelCard() const { return QStringLiteral("Level"); }
// Builds a temporary list and picks from it with value(), which gives a default-constructed, empty
// QString for an index outside 0 to 2. Square brackets would require a valid index. The string is
// returned by value, so it outlives the list. Level 1 gives "Balanced".
QString AppLocalizationsEn::compressLevelTitle(int i) const { return QStringList{QStringLiteral("High quality"), QStringLiteral("Balanced"), QStringLiteral("Maximum compression")}.value(i); }
// Uses the same level numbers as the titles, from the gentlest at 0 to the strongest at 2.
// Reordering one list without the other would put a description under the wrong level without
// causing any error.
QString AppLocalizationsEn::compressLevelSubtitle(int i) const { return QStringList{QStringLiteral("Smaller reduction, nearly identical image"), QStringLiteral("A good middle ground between size and sharpness"), QStringLiteral("The smallest file possible")}.value(i); }
QString AppLocalizationsEn::compressResult() const { return QStringLiteral("Result"); }
QString AppLocalizationsEn::compressBefore() const { return QStringLiteral("Before"); }
QString AppLocalizationsEn::compressAfter() const { return QStringLiteral("After"); }
// Used when the attempt brought no gain, in place of a saving of zero from compressYouSave. It
// presents the outcome as a property of the document, so it does not fit a run that stopped
// because of an error.
QString AppLocalizationsEn::compressAlreadyOptimized() const { return QStringLiteral("This PDF is already optimized: it could not be reduced further without losing quality."); }
// As in compareChangedShare, the sign after the placeholder stays in the text: 37 gives "You save
// 37%". The argument is a whole number of percent that the caller has already rounded, from a
// before and after of 10 MB and 6.3 MB in this example.
QString AppLocalizationsEn::compressYouSave(int p) const { return QStringLiteral("You save %1%").arg(p); }
// Three cases, because the sentence changes and not just the number. For zero pages neither
// argument is used. For one page the "1" is part of the literal, so %1 stands for the total: (1,
// 8) gives "1 page re-compressed out of 8." For more pages %1 is n and %2 the total: (3, 8) gives
// "3 pages re-compressed out of 8." When editing, note that %1 has a different meaning in the last
// two branches.
QString AppLocalizationsEn::compressReplaced(int n, int count) const { return n == 0 ? QStringLiteral("No page needed re-compressing.") : n == 1 ? QStringLiteral("1 page re-compressed out of %1.").arg(count) : QStringLiteral("%1 pages re-compressed out of %2.").arg(n).arg(count); }
QString AppLocalizationsEn::compressAction() const { return QStringLiteral("Compress PDF"); }
QString AppLocalizationsEn::compressSave() const { return QStringLiteral("Save compressed PDF"); }
QString AppLocalizationsEn::mergeTitleA() const { return QStringLiteral("Merge "); }
QString AppLocalizationsEn::mergeSubtitle() const { return QStringLiteral("Combine several PDFs into one document. Drag the rows to change the order."); }
QString AppLocalizationsEn::mergeAddPdf() const { return QStringLiteral("Add PDF"); }
QString AppLocalizationsEn::mergeDropTitle() const { return QStringLiteral("Drag your PDFs here or tap to choose them"); }
QString AppLocalizationsEn::mergeDropSubtitle() const { return QStringLiteral("You haven't chosen any PDF yet."); }
QString AppLocalizationsEn::mergeChooseFiles() const { return QStringLiteral("Choose files"); }
// The label for a single row of the merge list, with a separate singular for one-page files.
// mergeStatus sums up the whole list in one line.
QString AppLocalizationsEn::mergePageCount(int n) const { return n == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(n); }
QString AppLocalizationsEn::mergeRemove() const { return QStringLiteral("Remove"); }
// Files first, pages second: mergeStatus(3, 24) gives "3 PDFs · 24 pages". The second number is
// the sum over all files in the list, which the caller has to bring up to date when a row is added
// or removed. Changing the order of the rows leaves both numbers as they are.
QString AppLocalizationsEn::mergeStatus(int n, int pages) const { return QStringLiteral("%1 PDFs · %2 pages").arg(n).arg(pages); }
QString AppLocalizationsEn::mergeNeedTwo() const { return QStringLiteral("Add at least two PDFs to merge them."); }
// Has a singular form although mergeNeedTwo asks for at least two files, so the button reads
// correctly while only one has been added. The count does not enforce the minimum; that check
// belongs to the caller.
QString AppLocalizationsEn::mergeAction(int n) const { return n == 1 ? QStringLiteral("Merge 1 PDF") : QStringLiteral("Merge %1 PDFs").arg(n); }
QString AppLocalizationsEn::mergeSaved(int pages) const { return QStringLiteral("Merged PDF saved (%1 pages).").arg(pages); }
// Ends in a space and joins with protectTitleB to "Protect with password". The words of this pair
// are particular to the tool, so the generic "PDF" half would not complete the sentence.
QString AppLocalizationsEn::protectTitleA() const { return QStringLiteral("Protect with "); }
QString AppLocalizationsEn::protectTitleB() const { return QStringLiteral("password"); }
// Names the encryption that the saved copy uses. The statement is plain text with no link to the
// code that encrypts, so a change of algorithm or key length has to be repeated here, and
// protectNotLatin1 depends on it as well.
QString AppLocalizationsEn::protectSubtitle() const { return QStringLiteral("Create a copy that asks for a password to open (128-bit AES encryption)."); }
QString AppLocalizationsEn::protectPassword() const { return QStringLiteral("Password"); }
QString AppLocalizationsEn::protectRepeat() const { return QStringLiteral("Repeat the password"); }
// The minimum of 4 characters applies to passwords for a PDF. Account passwords have another
// limit, 6, stated in accountPasswordLabel and accountWeakPassword. The number sits in the text,
// so the check and this sentence have to be changed together.
QString AppLocalizationsEn::protectTooShort() const { return QStringLiteral("Use at least 4 characters."); }
QString AppLocalizationsEn::protectMismatch() const { return QStringLiteral("The passwords do not match."); }
// Belongs to the 128-bit encryption named in protectSubtitle. PDF security handlers of that
// generation take the password as single-byte characters, while the later 256-bit one accepts
// Unicode. A password such as "año1" is within the Western range; one in Cyrillic is not. With
// another encryption this restriction and its message could go.
QString AppLocalizationsEn::protectNotLatin1() const { return QStringLiteral("Use only letters, digits and symbols of Western European languages: PDF readers cannot take other characters in this password."); }
QString AppLocalizationsEn::protectStandard() const { return QStringLiteral("Standard (150 dpi)"); }
// The 216 dpi here equals the High step in imagesResolutionLabel, but the standard step differs:
// 150 dpi for protected copies against 144 dpi for exported images. The two screens should
// therefore not share one set of labels.
QString AppLocalizationsEn::protectHigh() const { return QStringLiteral("High (216 dpi)"); }
// Gives the price of protection before the copy is made: pages are stored as images, so searching
// and selecting text no longer work in it. It also explains why protectStandard and protectHigh
// offer a resolution for what is otherwise a password tool.
QString AppLocalizationsEn::protectImagesNote() const { return QStringLiteral("Pages are saved as images so they can be encrypted: the protected copy will not have selectable or searchable text."); }
QString AppLocalizationsEn::protectForgetNote() const { return QStringLiteral("If you forget the password there is no way to recover the file."); }
QString AppLocalizationsEn::protectButton() const { return QStringLiteral("Protect PDF"); }
// protectExporting(2, 5) gives "Exporting 2 of 5…". It counts pages being drawn, which is where
// the time goes in this tool, and does not cover the writing of the file afterwards.
QString AppLocalizationsEn::protectExporting(int done, int total) const { return QStringLiteral("Exporting %1 of %2…").arg(done).arg(total); }
QString AppLocalizationsEn::protectSaved() const { return QStringLiteral("Protected copy saved."); }
QString AppLocalizationsEn::unlockTitleA() const { return QStringLiteral("Remove "); }
QString AppLocalizationsEn::unlockSubtitle() const { return QStringLiteral("Save a copy of the PDF without a password. You need to know the current password."); }
QString AppLocalizationsEn::unlockWrong() const { return QStringLiteral("Wrong password. Try again."); }
// A promise about how the password is handled: used locally and not stored. Adding a feature that
// remembers document passwords would require this sentence to change.
QString AppLocalizationsEn::unlockNote() const { return QStringLiteral("The password is only used on your device and is never stored."); }
// Tells the user that the chosen file is already open to anyone. It is not an error, but it ends
// the task, since a copy without a password would be no different from the source in that respect.
QString AppLocalizationsEn::unlockNoPassword() const { return QStringLiteral("This PDF has no password: there is nothing to remove."); }
QString AppLocalizationsEn::unlockButton() const { return QStringLiteral("Remove password"); }
QString AppLocalizationsEn::unlockSaved() const { return QStringLiteral("Copy without password saved."); }

// --- Page editor ---
QString AppLocalizationsEn::editorOpening() const { return QStringLiteral("Opening document…"); }
// The same sentence as viewerOpenError. It names damage and protection together, because at this
// point the editor reports only that opening failed, while the viewer has a password prompt of its
// own for protected files.
QString AppLocalizationsEn::editorOpenFailed() const { return QStringLiteral("This PDF could not be opened. It may be damaged or protected."); }
QString AppLocalizationsEn::editorNothingToSave() const { return QStringLiteral("There are no changes to save yet."); }
QString AppLocalizationsEn::editorSavedMessage() const { return QStringLiteral("Edited PDF saved."); }
QString AppLocalizationsEn::editorClose() const { return QStringLiteral("Close"); }
// Half of a heading, with the space that separates it from what follows. The editor uses the word
// Lead where other screens use a final letter, but the joining rule is the same.
QString AppLocalizationsEn::editorTitleLead() const { return QStringLiteral("Edit "); }
QString AppLocalizationsEn::editorToolSelect() const { return QStringLiteral("Select"); }
QString AppLocalizationsEn::editorToolEditText() const { return QStringLiteral("Edit text"); }
QString AppLocalizationsEn::editorToolText() const { return QStringLiteral("Add text"); }
QString AppLocalizationsEn::editorToolHighlight() const { return QStringLiteral("Highlight"); }
QString AppLocalizationsEn::editorToolInk() const { return QStringLiteral("Draw"); }
QString AppLocalizationsEn::editorToolRect() const { return QStringLiteral("Rectangle"); }
QString AppLocalizationsEn::editorToolEllipse() const { return QStringLiteral("Ellipse"); }
QString AppLocalizationsEn::editorToolLine() const { return QStringLiteral("Line"); }
QString AppLocalizationsEn::editorToolArrow() const { return QStringLiteral("Arrow"); }
QString AppLocalizationsEn::editorToolUnderline() const { return QStringLiteral("Underline"); }
QString AppLocalizationsEn::editorToolStrikeout() const { return QStringLiteral("Strikeout"); }
QString AppLocalizationsEn::editorToolStamp() const { return QStringLiteral("Stamp"); }
QString AppLocalizationsEn::editorToolNote() const { return QStringLiteral("Note"); }
QString AppLocalizationsEn::editorToolEraser() const { return QStringLiteral("Eraser"); }
// Returns "Cover" although the method speaks of redaction, in agreement with viewerToolCover and
// toolCoverTitle. editorRedactNotice explains the effect that the short label cannot show: what is
// covered is removed and not just hidden.
QString AppLocalizationsEn::editorToolRedact() const { return QStringLiteral("Cover"); }
QString AppLocalizationsEn::editorToolSignature() const { return QStringLiteral("Sign"); }
QString AppLocalizationsEn::editorToolImage() const { return QStringLiteral("Image"); }
QString AppLocalizationsEn::editorColor() const { return QStringLiteral("Color"); }
QString AppLocalizationsEn::editorThickness() const { return QStringLiteral("Thickness"); }
QString AppLocalizationsEn::editorTextSmall() const { return QStringLiteral("Small"); }
QString AppLocalizationsEn::editorTextMedium() const { return QStringLiteral("Medium"); }
QString AppLocalizationsEn::editorTextLarge() const { return QStringLiteral("Large"); }
QString AppLocalizationsEn::editorUploadImage() const { return QStringLiteral("Upload image"); }
QString AppLocalizationsEn::editorChangeSignature() const { return QStringLiteral("Change signature"); }
QString AppLocalizationsEn::editorImageWidth() const { return QStringLiteral("Image size"); }
QString AppLocalizationsEn::editorPreviousPage() const { return QStringLiteral("Previous page"); }
QString AppLocalizationsEn::editorNextPage() const { return QStringLiteral("Next page"); }
// Uses the same template as viewerPageOf, so both screens count pages alike: (1, 4) gives "Page 1
// of 4". It is a separate literal, and a change of format here does not reach the viewer.
QString AppLocalizationsEn::editorPageOf(int page, int count) const { return QStringLiteral("Page %1 of %2").arg(page).arg(count); }
QString AppLocalizationsEn::editorZoomOut() const { return QStringLiteral("Zoom out"); }
QString AppLocalizationsEn::editorZoomIn() const { return QStringLiteral("Zoom in"); }
QString AppLocalizationsEn::editorUndo() const { return QStringLiteral("Undo"); }
QString AppLocalizationsEn::editorRedo() const { return QStringLiteral("Redo"); }
QString AppLocalizationsEn::editorDelete() const { return QStringLiteral("Delete"); }
QString AppLocalizationsEn::editorSave() const { return QStringLiteral("Save edited PDF"); }
QString AppLocalizationsEn::editorSaving() const { return QStringLiteral("Applying changes…"); }
QString AppLocalizationsEn::editorRedactNotice() const { return QStringLiteral("Whatever you cover with black is really removed from the file."); }
// Limits the loss of selectable text to edited pages and says that the others are unchanged. In a
// document of 10 pages with a note on page 4, only page 4 becomes an image. The sentence would be
// wrong if saving ever converted the whole document.
QString AppLocalizationsEn::editorImageNotice() const { return QStringLiteral("Pages you edit are saved as an image: their text can no longer be selected. The rest of the document is unchanged."); }
QString AppLocalizationsEn::editorLeaveTitle() const { return QStringLiteral("Leave without saving?"); }
// Completes the question in editorLeaveTitle. The two answers are editorCancel, which stays in the
// editor, and editorLeave, which drops the changes. "Cancel" here refers to leaving and not to the
// edits.
QString AppLocalizationsEn::editorLeaveText() const { return QStringLiteral("You will lose the changes you have not saved."); }
QString AppLocalizationsEn::editorCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::editorLeave() const { return QStringLiteral("Leave"); }
QString AppLocalizationsEn::editorAddTextTitle() const { return QStringLiteral("Add text"); }
QString AppLocalizationsEn::editorAddTextHint() const { return QStringLiteral("Type the text"); }
QString AppLocalizationsEn::editorDialogDone() const { return QStringLiteral("Done"); }
QString AppLocalizationsEn::editorNoteTitle() const { return QStringLiteral("Sticky note"); }
QString AppLocalizationsEn::editorNoteHint() const { return QStringLiteral("Write your note"); }
QString AppLocalizationsEn::editorStampApproved() const { return QStringLiteral("APPROVED"); }
QString AppLocalizationsEn::editorStampDraft() const { return QStringLiteral("DRAFT"); }
QString AppLocalizationsEn::editorStampConfidential() const { return QStringLiteral("CONFIDENTIAL"); }
QString AppLocalizationsEn::editorStampPaid() const { return QStringLiteral("PAID"); }
QString AppLocalizationsEn::editorStampCopy() const { return QStringLiteral("COPY"); }
QString AppLocalizationsEn::editorStampRejected() const { return QStringLiteral("REJECTED"); }
QString AppLocalizationsEn::editorSignatureTitle() const { return QStringLiteral("Your signature"); }
QString AppLocalizationsEn::editorSignatureHint() const { return QStringLiteral("Draw your signature here"); }
QString AppLocalizationsEn::editorSignatureClear() const { return QStringLiteral("Clear"); }
QString AppLocalizationsEn::editorSignatureUse() const { return QStringLiteral("Use signature"); }
// Ends in a colon because it introduces the choices that follow: word, line or paragraph. They set
// how much text one tap selects, from the smallest unit to the largest.
QString AppLocalizationsEn::editorPick() const { return QStringLiteral("Pick:"); }
QString AppLocalizationsEn::editorLevelWord() const { return QStringLiteral("Word"); }
QString AppLocalizationsEn::editorLevelLine() const { return QStringLiteral("Line"); }
QString AppLocalizationsEn::editorLevelParagraph() const { return QStringLiteral("Paragraph"); }
// Refers to two other tools by their labels, "Add text" as returned by editorToolText and "OCR" as
// in toolOcrTitle. If either is renamed or translated differently, this advice has to use the new
// name.
QString AppLocalizationsEn::editorNoEditableText() const { return QStringLiteral("This page has no editable text (it may be a scan). Use Add text or OCR."); }
// Describes an outline in blue that is drawn by the editor and not set here. The form banner in
// the viewer relies on the same colour word, so a new accent colour affects both sentences.
QString AppLocalizationsEn::editorTapToEdit() const { return QStringLiteral("Tap a text outlined in blue to change it."); }
QString AppLocalizationsEn::editorEditTextHint() const { return QStringLiteral("Edit text"); }
QString AppLocalizationsEn::editorSmallerText() const { return QStringLiteral("Smaller text"); }
QString AppLocalizationsEn::editorBiggerText() const { return QStringLiteral("Bigger text"); }
QString AppLocalizationsEn::editorBold() const { return QStringLiteral("Bold"); }
QString AppLocalizationsEn::editorOriginalColor() const { return QStringLiteral("Original color"); }
QString AppLocalizationsEn::editorRestore() const { return QStringLiteral("Restore"); }
QString AppLocalizationsEn::editorEditDone() const { return QStringLiteral("Done"); }
QString AppLocalizationsEn::editorDragToMove() const { return QStringLiteral("Drag the text over the page to move it."); }
// Begins three pairs that repeat the catalogue texts for signing, covering and editing. They serve
// as entry points into one editor, each pair announcing a different starting task.
QString AppLocalizationsEn::editorStartSignTitle() const { return QStringLiteral("Sign PDF"); }
QString AppLocalizationsEn::editorStartSignSubtitle() const { return QStringLiteral("Digital signature"); }
QString AppLocalizationsEn::editorStartCoverTitle() const { return QStringLiteral("Cover"); }
QString AppLocalizationsEn::editorStartCoverSubtitle() const { return QStringLiteral("Remove content for good"); }
QString AppLocalizationsEn::editorStartEditTitle() const { return QStringLiteral("Edit PDF"); }
QString AppLocalizationsEn::editorStartEditSubtitle() const { return QStringLiteral("Change text, images and more"); }
QString AppLocalizationsEn::editorOpenPdf() const { return QStringLiteral("Open PDF"); }


// --- Images and scanning ---
QString AppLocalizationsEn::convTitleA() const { return QStringLiteral("Image "); }
QString AppLocalizationsEn::convTitleB() const { return QStringLiteral("Converter"); }
QString AppLocalizationsEn::convSubtitle() const { return QStringLiteral("Convert, optimize and transform your images into multiple formats quickly and professionally."); }
QString AppLocalizationsEn::convAddMore() const { return QStringLiteral("Add more"); }
// The lambda runs at once: it builds the list, picks the text and hands back a QString by value
// before the list goes away. Capturing by reference is fine because i is still alive for that
// whole time. Mode 2 gives "Compress"; an index outside 0 to 3 gives an empty string and not an
// error, so a wrong mode shows up as a blank label.
QString AppLocalizationsEn::convModeTitle(int i) const { return [&] { const QStringList texts{QStringLiteral("Convert"), QStringLiteral("Resize"), QStringLiteral("Compress"), QStringLiteral("Edit")}; return texts.value(i); }(); }
// Uses the same mode numbers as convModeTitle and has to keep the same length and order. Mode 1
// pairs "Resize" with "Adjust the size". With a fifth mode added to one list only, the other would
// answer its index with an empty string.
QString AppLocalizationsEn::convModeSubtitle(int i) const { return [&] { const QStringList texts{QStringLiteral("To multiple formats"), QStringLiteral("Adjust the size"), QStringLiteral("Reduce the weight"), QStringLiteral("Crop and adjust")}; return texts.value(i); }(); }
QString AppLocalizationsEn::convDropTitle() const { return QStringLiteral("Drag your images here or tap to choose them"); }
QString AppLocalizationsEn::convDropSubtitle() const { return QStringLiteral("You haven't chosen any images yet."); }
QString AppLocalizationsEn::convChooseImages() const { return QStringLiteral("Choose images"); }
// The header of the image list. One image uses the fixed singular, and 12 gives "12 images
// selected". The empty list has its own text, convDropSubtitle, so zero is better not sent here.
QString AppLocalizationsEn::convSelected(int n) const { return n == 1 ? QStringLiteral("1 image selected") : QStringLiteral("%1 images selected").arg(n); }
QString AppLocalizationsEn::convClearAll() const { return QStringLiteral("Clear all"); }
QString AppLocalizationsEn::convResult() const { return QStringLiteral("Result"); }
// The direction is in the word and not in the sign, so d has to be a positive amount. A file that
// shrank from 200 KB to 150 KB is passed as 25 and gives "25% smaller"; one that grew goes to
// convLarger. A negative value would be printed with its minus in front of "smaller".
QString AppLocalizationsEn::convSmaller(int d) const { return QStringLiteral("%1% smaller").arg(d); }
QString AppLocalizationsEn::convLarger(int d) const { return QStringLiteral("%1% larger").arg(d); }
QString AppLocalizationsEn::convEdit() const { return QStringLiteral("Edit"); }
QString AppLocalizationsEn::convCrop() const { return QStringLiteral("Crop"); }
QString AppLocalizationsEn::convRemove() const { return QStringLiteral("Remove"); }
QString AppLocalizationsEn::convEditImage() const { return QStringLiteral("Edit image"); }
QString AppLocalizationsEn::convCropTitle() const { return QStringLiteral("Crop from the center"); }
QString AppLocalizationsEn::convRotateLeft() const { return QStringLiteral("90° left"); }
QString AppLocalizationsEn::convRotateRight() const { return QStringLiteral("90° right"); }
QString AppLocalizationsEn::convFlipH() const { return QStringLiteral("Flip horizontally"); }
QString AppLocalizationsEn::convFlipV() const { return QStringLiteral("Flip vertically"); }
QString AppLocalizationsEn::convSquare() const { return QStringLiteral("Square 1:1"); }
QString AppLocalizationsEn::convPresets() const { return QStringLiteral("Presets"); }
// Index 0 favours quality and index 2 favours size, with "Balanced" between them. The compression
// levels for PDF run in the same direction but use other words at both ends. A value outside the
// list gives an empty string.
QString AppLocalizationsEn::convPreset(int i) const { return [&] { const QStringList texts{QStringLiteral("Maximum quality"), QStringLiteral("Balanced"), QStringLiteral("Smallest size")}; return texts.value(i); }(); }
QString AppLocalizationsEn::convOutputFormat() const { return QStringLiteral("Output format"); }
QString AppLocalizationsEn::convHeicSvgSoon() const { return QStringLiteral("HEIC and SVG as output are coming soon."); }
// Takes the name of the format, for example "JPG", and says what happens to clear areas: they turn
// white. The colour is part of the sentence, so it must match the background that is actually
// painted during conversion.
QString AppLocalizationsEn::convNoTransparency(const QString& format) const { return QStringLiteral("%1 has no transparency: it is filled with white.").arg(format); }
QString AppLocalizationsEn::convImageQuality() const { return QStringLiteral("Image quality"); }
QString AppLocalizationsEn::convOutputSize() const { return QStringLiteral("Output size"); }
QString AppLocalizationsEn::convKeepSize() const { return QStringLiteral("Keep original size"); }
// convPercentOfSize(50) gives "50% of the size". The value is relative to the original, so 100
// means unchanged, which convKeepSize states in words.
QString AppLocalizationsEn::convPercentOfSize(int p) const { return QStringLiteral("%1% of the size").arg(p); }
QString AppLocalizationsEn::convMoreOptions() const { return QStringLiteral("More options"); }
QString AppLocalizationsEn::convKeepExif() const { return QStringLiteral("Keep metadata (EXIF)"); }
QString AppLocalizationsEn::convRename() const { return QStringLiteral("Rename files"); }
QString AppLocalizationsEn::convConverting() const { return QStringLiteral("Converting..."); }
// Used when several images are converted and the position is known: (2, 6) gives "Converting 2 of
// 6…". convConverting is the form without numbers.
QString AppLocalizationsEn::convConvertingCount(int done, int total) const { return QStringLiteral("Converting %1 of %2…").arg(done).arg(total); }
QString AppLocalizationsEn::convConvertN(int n) const { return n == 1 ? QStringLiteral("Convert 1 image") : QStringLiteral("Convert %1 images").arg(n); }
QString AppLocalizationsEn::convCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::convPrivacy() const { return QStringLiteral("Everything is processed on your device. Your files are never uploaded to a server."); }
// Separates a known format without a decoder from a damaged file, which goes to
// imageToolCouldNotRead. The file is fine, so the advice is to convert it first and not to look
// for another copy.
QString AppLocalizationsEn::convHeic(const QString& name) const { return QStringLiteral("\"%1\" is a HEIC/HEIF image and cannot be read yet. Convert it to JPG with your photo app and try again.").arg(name); }
QString AppLocalizationsEn::convCancelled() const { return QStringLiteral("Operation cancelled."); }
// Same results as splitSaved: one file gives "1 file saved" and 4 give "4 files saved".
// imageToolOneSaved returns the singular as a constant for the tools that write a single file.
QString AppLocalizationsEn::convFilesSaved(int n) const { return n == 1 ? QStringLiteral("1 file saved") : QStringLiteral("%1 files saved").arg(n); }
// Builds the eight titles in mode order and looks up one with value(). Mode 0 is Compress image, 3
// is Rotate and flip and 7 is Photo editor; 8 or a negative number gives an empty string. The
// order is the only link between number and tool, so new entries belong at the end unless the
// modes are renumbered too.
QString AppLocalizationsEn::imageToolTitle(int mode) const { const QStringList texts{QStringLiteral("Compress image"), QStringLiteral("Resize image"), QStringLiteral("Crop image"), QStringLiteral("Rotate and flip"), QStringLiteral("Image watermark"), QStringLiteral("Make a meme"), QStringLiteral("Pixelate areas"), QStringLiteral("Photo editor")}; return texts.value(mode); }
// Parallel to imageToolTitle, entry by entry: mode 6 pairs "Pixelate areas" with the sentence
// about hiding faces and plates. The compiler cannot notice a list that is one entry short or in
// another order, so both have to be edited together.
QString AppLocalizationsEn::imageToolSubtitle(int mode) const { const QStringList texts{QStringLiteral("Shrink your photos without visible quality loss."), QStringLiteral("Change the size by percentage or by width in pixels."), QStringLiteral("Pick a ratio or adjust the margins by hand."), QStringLiteral("Turn 90°, flip or straighten with a free angle."), QStringLiteral("Put your text over the image, in a corner or tiled."), QStringLiteral("Top and bottom text in the classic style."), QStringLiteral("Hide faces, plates or data by dragging over the image."), QStringLiteral("Brightness, contrast, saturation, blur and filters.")}; return texts.value(mode); }
QString AppLocalizationsEn::imageToolDropPrompt() const { return QStringLiteral("Drop an image here or tap to choose it"); }
QString AppLocalizationsEn::imageToolChange() const { return QStringLiteral("Change image"); }
QString AppLocalizationsEn::imageToolNoImage() const { return QStringLiteral("No image chosen yet"); }
QString AppLocalizationsEn::imageToolSave() const { return QStringLiteral("Save image"); }
QString AppLocalizationsEn::imageToolCouldNotRead(const QString& name) const { return QStringLiteral("Could not read \"%1\": unsupported format or damaged file.").arg(name); }
// Tells the user that the saved format is not the one asked for. It reports a success with a
// substitution, so it should go with a file that was written and not replace an error.
QString AppLocalizationsEn::imageToolWebpFallback() const { return QStringLiteral("This device cannot save WebP; it was saved as PNG."); }
QString AppLocalizationsEn::imageToolOneSaved() const { return QStringLiteral("1 file saved"); }
QString AppLocalizationsEn::imageToolPercentage() const { return QStringLiteral("Percentage"); }
QString AppLocalizationsEn::imageToolWidth() const { return QStringLiteral("Width"); }
QString AppLocalizationsEn::imageToolRatio() const { return QStringLiteral("Ratio"); }
QString AppLocalizationsEn::imageToolFree() const { return QStringLiteral("Free"); }
QString AppLocalizationsEn::imageToolMarginLeft() const { return QStringLiteral("Left margin"); }
QString AppLocalizationsEn::imageToolMarginTop() const { return QStringLiteral("Top margin"); }
QString AppLocalizationsEn::imageToolMarginRight() const { return QStringLiteral("Right margin"); }
QString AppLocalizationsEn::imageToolMarginBottom() const { return QStringLiteral("Bottom margin"); }
QString AppLocalizationsEn::imageToolTurnLeft() const { return QStringLiteral("Turn left"); }
QString AppLocalizationsEn::imageToolTurnRight() const { return QStringLiteral("Turn right"); }
QString AppLocalizationsEn::imageToolFlipH() const { return QStringLiteral("Flip horizontal"); }
QString AppLocalizationsEn::imageToolFlipV() const { return QStringLiteral("Flip vertical"); }
QString AppLocalizationsEn::imageToolAngle() const { return QStringLiteral("Angle"); }
QString AppLocalizationsEn::imageToolText() const { return QStringLiteral("Text"); }
QString AppLocalizationsEn::imageToolSize() const { return QStringLiteral("Size"); }
QString AppLocalizationsEn::imageToolOpacity() const { return QStringLiteral("Opacity"); }
QString AppLocalizationsEn::imageToolWhite() const { return QStringLiteral("White"); }
QString AppLocalizationsEn::imageToolBlack() const { return QStringLiteral("Black"); }
QString AppLocalizationsEn::imageToolRed() const { return QStringLiteral("Red"); }
QString AppLocalizationsEn::imageToolTiled() const { return QStringLiteral("Tiled"); }
// Position 0 is the center, and the corners follow in reading order: 1 top left, 2 top right, 3
// bottom left, 4 bottom right. This is not the order of the page number positions, which include
// centered edges and have no middle. A value of 5 or more gives an empty string.
QString AppLocalizationsEn::imageToolPosition(int pos) const { const QStringList texts{QStringLiteral("Center"), QStringLiteral("Top left"), QStringLiteral("Top right"), QStringLiteral("Bottom left"), QStringLiteral("Bottom right")}; return texts.value(pos); }
QString AppLocalizationsEn::imageToolTopText() const { return QStringLiteral("Top text"); }
QString AppLocalizationsEn::imageToolBottomText() const { return QStringLiteral("Bottom text"); }
QString AppLocalizationsEn::imageToolPixelateNote() const { return QStringLiteral("Drag over the image to mark the areas you want to hide."); }
QString AppLocalizationsEn::imageToolPixelSize() const { return QStringLiteral("Pixel size"); }
QString AppLocalizationsEn::imageToolClearAreas() const { return QStringLiteral("Clear areas"); }
QString AppLocalizationsEn::imageToolFilter() const { return QStringLiteral("Filter"); }
// Filter 0 is "None", so an untouched, zero-initialised choice is shown as no filter. 1 is black
// and white, 2 sepia and 3 vivid. The code that changes the pixels has to use the same numbers, or
// the name shown will not match the picture.
QString AppLocalizationsEn::imageToolFilterName(int filter) const { const QStringList texts{QStringLiteral("None"), QStringLiteral("Black and white"), QStringLiteral("Sepia"), QStringLiteral("Vivid")}; return texts.value(filter); }
QString AppLocalizationsEn::imageToolBrightness() const { return QStringLiteral("Brightness"); }
QString AppLocalizationsEn::imageToolContrast() const { return QStringLiteral("Contrast"); }
QString AppLocalizationsEn::imageToolSaturation() const { return QStringLiteral("Saturation"); }
QString AppLocalizationsEn::imageToolBlur() const { return QStringLiteral("Blur"); }
QString AppLocalizationsEn::imageToolFormatQuality() const { return QStringLiteral("Format and quality"); }
QString AppLocalizationsEn::imageToolQuality() const { return QStringLiteral("Quality"); }
// Both texts go in with one arg call, so a percent sign in the first cannot be taken for the
// second placeholder. Values of "2 MB" and "800 KB" give "Original: 2 MB  →  Result: 800 KB". The
// arrow is outside ASCII and has two spaces on either side.
QString AppLocalizationsEn::imageToolResultLine(const QString& original, const QString& result) const { return QStringLiteral("Original: %1  →  Result: %2").arg(original, result); }
QString AppLocalizationsEn::scanTitleA() const { return QStringLiteral("Scan "); }
QString AppLocalizationsEn::scanTitleB() const { return QStringLiteral("document"); }
QString AppLocalizationsEn::scanSubtitle() const { return QStringLiteral("Take photos or pick images and create a clean PDF, ready to share."); }
QString AppLocalizationsEn::scanChooseImages() const { return QStringLiteral("Choose images"); }
QString AppLocalizationsEn::scanEmptyTitle() const { return QStringLiteral("No pages yet"); }
QString AppLocalizationsEn::scanEmptyText() const { return QStringLiteral("Add photos of your document, one per page."); }
QString AppLocalizationsEn::scanFilter() const { return QStringLiteral("Filter"); }
QString AppLocalizationsEn::scanFilterColor() const { return QStringLiteral("Color"); }
QString AppLocalizationsEn::scanFilterGrayscale() const { return QStringLiteral("Grayscale"); }
QString AppLocalizationsEn::scanFilterBlackWhite() const { return QStringLiteral("Black and white"); }
QString AppLocalizationsEn::scanCreate() const { return QStringLiteral("Create PDF"); }
// The number is part of a compound adjective, which does not change in English: 1 gives "Create
// 1-page PDF" and 5 gives "Create 5-page PDF". That is why there is no singular branch here.
// scanCreate is the label without a number.
QString AppLocalizationsEn::scanCreatePages(int n) const { return QStringLiteral("Create %1-page PDF").arg(n); }
QString AppLocalizationsEn::scanNote() const { return QStringLiteral("Everything is processed on your device. Automatic edge cropping is not available yet."); }
QString AppLocalizationsEn::scanRotate() const { return QStringLiteral("Rotate"); }
QString AppLocalizationsEn::scanRemove() const { return QStringLiteral("Remove"); }
// Says that one image failed without naming it. The other image tools put the file name into the
// message; here the wording has to work without one.
QString AppLocalizationsEn::scanUnreadable() const { return QStringLiteral("One of the images could not be read."); }
QString AppLocalizationsEn::scanSaved() const { return QStringLiteral("PDF saved."); }

// --- Host and text recognition ---
QString AppLocalizationsEn::unsavedFormTitle() const { return QStringLiteral("Discard the changes to this form?"); }
// Completes unsavedFormTitle with the consequence of closing the application. The application name
// is written into the sentence and is not taken from appTitle, as is also the case in the default
// viewer, privacy, welcome and consent texts, so a rename has to visit each of them.
QString AppLocalizationsEn::unsavedFormMessage() const { return QStringLiteral("The fields you filled in have not been saved. If you close Zarn now, they are lost."); }
QString AppLocalizationsEn::unsavedDiscard() const { return QStringLiteral("Discard"); }
QString AppLocalizationsEn::unsavedKeep() const { return QStringLiteral("Keep editing"); }
// Ends in a space and is joined by ocrTitleAccent to "Recognize text (OCR)". The heading is
// divided so that its second part can be set apart, in the same way as the A and B halves of other
// screens.
QString AppLocalizationsEn::ocrTitleLead() const { return QStringLiteral("Recognize "); }
QString AppLocalizationsEn::ocrTitleAccent() const { return QStringLiteral("text (OCR)"); }
QString AppLocalizationsEn::ocrSubtitle() const { return QStringLiteral("Extract the text from a scanned PDF or an image, or create a PDF you can search."); }
QString AppLocalizationsEn::ocrPrompt() const { return QStringLiteral("Drag a PDF or an image here, or tap to choose one"); }
// Assembled with + from two literals around the name. The closing quote opens the second literal,
// so both have to be edited together. The finished text has the same form as
// imageToolCouldNotRead, which uses a placeholder for it.
QString AppLocalizationsEn::ocrUnreadable(const QString& name) const { return QStringLiteral("Could not read \"") + name + QStringLiteral("\": unsupported format or damaged file."); }
QString AppLocalizationsEn::ocrLanguageTitle() const { return QStringLiteral("Text language"); }
QString AppLocalizationsEn::ocrLanguageAuto() const { return QStringLiteral("Automatic"); }
// Language names are given in their own language, so a reader of Spanish finds the entry while the
// interface is in English. It stays the same in other translations. The letter ñ needs the source
// to be read as UTF-8.
QString AppLocalizationsEn::ocrLanguageSpanish() const { return QStringLiteral("Español"); }
QString AppLocalizationsEn::ocrLanguageEnglish() const { return QStringLiteral("English"); }
QString AppLocalizationsEn::ocrOnDevice() const { return QStringLiteral("Recognition runs on your device."); }
QString AppLocalizationsEn::ocrResultTitle() const { return QStringLiteral("Recognized text"); }
QString AppLocalizationsEn::ocrNoText() const { return QStringLiteral("No text was found. Try another resolution or language."); }
// ocrProgress(2, 15) gives "Recognizing 2 of 15…". The units are pages of a PDF or a single image,
// so a picture is passed as one of one.
QString AppLocalizationsEn::ocrProgress(int done, int count) const { return QStringLiteral("Recognizing %1 of %2…").arg(done).arg(count); }
QString AppLocalizationsEn::ocrRun() const { return QStringLiteral("Recognize text"); }
QString AppLocalizationsEn::ocrCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::ocrCopy() const { return QStringLiteral("Copy text"); }
QString AppLocalizationsEn::ocrSaveTxt() const { return QStringLiteral("Save as .txt"); }
QString AppLocalizationsEn::ocrSaveSearchable() const { return QStringLiteral("Save searchable PDF"); }
// QString::number writes plain digits without grouping, so page 1200 gives "Page 1200". The space
// that separates the word from the number is inside the literal. comparePage reaches the same text
// with a placeholder.
QString AppLocalizationsEn::ocrPage(int page) const { return QStringLiteral("Page ") + QString::number(page); }
QString AppLocalizationsEn::ocrCancelled() const { return QStringLiteral("Operation cancelled."); }
QString AppLocalizationsEn::ocrCopied() const { return QStringLiteral("Text copied."); }
// Names the two data packages as they are called on Debian-based systems, so they must be kept
// letter for letter to be of use in a package manager. They match the two languages offered above.
// A further recognition language would need its own package in this sentence.
QString AppLocalizationsEn::ocrUnavailable() const { return QStringLiteral("Text recognition is not available: its language data is missing. Install Tesseract's English and Spanish data (tesseract-ocr-eng, tesseract-ocr-spa) and try again."); }
// Adds the message at the end exactly as received, after a colon and a space. No final stop is
// added, so the punctuation is that of the message, and an empty one leaves the sentence ending in
// the colon.
QString AppLocalizationsEn::ocrFailed(const QString& message) const { return QStringLiteral("Could not recognize the text: ") + message; }

// --- Desktop viewer ---
QString AppLocalizationsEn::deskHome() const { return QStringLiteral("Home"); }
QString AppLocalizationsEn::deskOpenPdf() const { return QStringLiteral("Open PDF"); }
QString AppLocalizationsEn::deskSearchDialogHint() const { return QStringLiteral("Search in the document…"); }
QString AppLocalizationsEn::deskToolsPanel() const { return QStringLiteral("Tools panel"); }
QString AppLocalizationsEn::deskPreferences() const { return QStringLiteral("Preferences"); }
QString AppLocalizationsEn::deskExport() const { return QStringLiteral("Export"); }
QString AppLocalizationsEn::deskShare() const { return QStringLiteral("Share"); }
QString AppLocalizationsEn::deskPages() const { return QStringLiteral("Pages"); }
QString AppLocalizationsEn::deskContinuous() const { return QStringLiteral("Continuous"); }
QString AppLocalizationsEn::deskTwoPages() const { return QStringLiteral("Two pages"); }
QString AppLocalizationsEn::deskHorizontal() const { return QStringLiteral("Horizontal"); }
QString AppLocalizationsEn::deskZoomOut() const { return QStringLiteral("Zoom out"); }
QString AppLocalizationsEn::deskZoomIn() const { return QStringLiteral("Zoom in"); }
QString AppLocalizationsEn::deskFullScreen() const { return QStringLiteral("Full screen"); }
QString AppLocalizationsEn::deskExitFullScreen() const { return QStringLiteral("Exit full screen"); }
QString AppLocalizationsEn::deskFile() const { return QStringLiteral("File"); }
QString AppLocalizationsEn::deskCollapseMenu() const { return QStringLiteral("Collapse the menu"); }
QString AppLocalizationsEn::deskShowMenu() const { return QStringLiteral("Show the menu"); }
// Begins the captions for the tabs of the desktop viewer, reduced to single words so that they fit
// in a row. "Sign" and "Protect" are shorter here than the tool titles, and deskTabOcr is the same
// abbreviation that is used elsewhere.
QString AppLocalizationsEn::deskTabHome() const { return QStringLiteral("Home"); }
QString AppLocalizationsEn::deskTabView() const { return QStringLiteral("View"); }
QString AppLocalizationsEn::deskTabComment() const { return QStringLiteral("Comment"); }
QString AppLocalizationsEn::deskTabEdit() const { return QStringLiteral("Edit"); }
QString AppLocalizationsEn::deskTabOrganize() const { return QStringLiteral("Organize"); }
QString AppLocalizationsEn::deskTabConvert() const { return QStringLiteral("Convert"); }
QString AppLocalizationsEn::deskTabProtect() const { return QStringLiteral("Protect"); }
QString AppLocalizationsEn::deskTabSign() const { return QStringLiteral("Sign"); }
QString AppLocalizationsEn::deskTabOcr() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEn::deskTabMore() const { return QStringLiteral("More"); }
QString AppLocalizationsEn::deskUnderline() const { return QStringLiteral("Underline"); }
QString AppLocalizationsEn::deskStrikeout() const { return QStringLiteral("Strikeout"); }
QString AppLocalizationsEn::deskNote() const { return QStringLiteral("Note"); }
QString AppLocalizationsEn::deskImage() const { return QStringLiteral("Image"); }
QString AppLocalizationsEn::deskFitWidth() const { return QStringLiteral("Fit width"); }
QString AppLocalizationsEn::deskFirst() const { return QStringLiteral("First"); }
QString AppLocalizationsEn::deskLast() const { return QStringLiteral("Last"); }
QString AppLocalizationsEn::deskLine() const { return QStringLiteral("Line"); }
QString AppLocalizationsEn::deskArrow() const { return QStringLiteral("Arrow"); }
QString AppLocalizationsEn::deskRectangle() const { return QStringLiteral("Rectangle"); }
QString AppLocalizationsEn::deskEllipse() const { return QStringLiteral("Ellipse"); }
QString AppLocalizationsEn::deskStamp() const { return QStringLiteral("Stamp"); }
QString AppLocalizationsEn::deskEraser() const { return QStringLiteral("Eraser"); }
QString AppLocalizationsEn::deskEditText() const { return QStringLiteral("Edit text"); }
// From here to deskComparePdf the labels repeat titles of the tool catalogue, such as "Crop PDF"
// and "Find and redact". They are separate literals, so a tool renamed in the catalogue keeps its
// old name in the desktop viewer until it is changed here as well.
QString AppLocalizationsEn::deskPageNumbers() const { return QStringLiteral("Page numbers"); }
QString AppLocalizationsEn::deskHeaderFooter() const { return QStringLiteral("Header and footer"); }
QString AppLocalizationsEn::deskWatermark() const { return QStringLiteral("Watermark"); }
QString AppLocalizationsEn::deskCropPdf() const { return QStringLiteral("Crop PDF"); }
QString AppLocalizationsEn::deskRotatePdf() const { return QStringLiteral("Rotate PDF"); }
QString AppLocalizationsEn::deskDeletePages() const { return QStringLiteral("Delete pages"); }
QString AppLocalizationsEn::deskReversePages() const { return QStringLiteral("Reverse pages"); }
QString AppLocalizationsEn::deskDuplicatePages() const { return QStringLiteral("Duplicate pages"); }
QString AppLocalizationsEn::deskSplitPdf() const { return QStringLiteral("Split PDF"); }
QString AppLocalizationsEn::deskMergePdf() const { return QStringLiteral("Merge PDF"); }
QString AppLocalizationsEn::deskRepairPdf() const { return QStringLiteral("Repair PDF"); }
QString AppLocalizationsEn::deskPdfToImage() const { return QStringLiteral("PDF to Image"); }
QString AppLocalizationsEn::deskGrayscale() const { return QStringLiteral("Convert to grayscale"); }
QString AppLocalizationsEn::deskRemovePassword() const { return QStringLiteral("Remove password"); }
QString AppLocalizationsEn::deskFindRedact() const { return QStringLiteral("Find and redact"); }
QString AppLocalizationsEn::deskCleanMetadata() const { return QStringLiteral("Clean metadata"); }
QString AppLocalizationsEn::deskComparePdf() const { return QStringLiteral("Compare PDF"); }
QString AppLocalizationsEn::deskWordCount() const { return QStringLiteral("Word count"); }
QString AppLocalizationsEn::deskShowBookmarks() const { return QStringLiteral("Show bookmarks"); }
QString AppLocalizationsEn::deskDocumentProperties() const { return QStringLiteral("Document properties"); }
QString AppLocalizationsEn::deskHidePanel() const { return QStringLiteral("Hide panel"); }
// For a failure while reading. A document that simply has no bookmarks is described by
// bookmarksEmpty, and the difference tells the user whether something is missing or was never
// there.
QString AppLocalizationsEn::deskBookmarksUnreadable() const { return QStringLiteral("The bookmarks of this document could not be read."); }
QString AppLocalizationsEn::deskPdfTools() const { return QStringLiteral("PDF tools"); }
// The cards of the tools panel come in pairs whose second method ends in Sub. The pairs cover
// seven areas, from editing to OCR; deskCardMore stands alone without a second line.
QString AppLocalizationsEn::deskCardEdit() const { return QStringLiteral("Edit PDF"); }
QString AppLocalizationsEn::deskCardEditSub() const { return QStringLiteral("Edit text, images and pages"); }
QString AppLocalizationsEn::deskCardComment() const { return QStringLiteral("Comment"); }
QString AppLocalizationsEn::deskCardCommentSub() const { return QStringLiteral("Add notes, highlights and comments"); }
QString AppLocalizationsEn::deskCardOrganize() const { return QStringLiteral("Organize"); }
QString AppLocalizationsEn::deskCardOrganizeSub() const { return QStringLiteral("Reorder, insert, extract and delete pages"); }
QString AppLocalizationsEn::deskCardConvert() const { return QStringLiteral("Convert"); }
QString AppLocalizationsEn::deskCardConvertSub() const { return QStringLiteral("Convert your PDF to other formats"); }
QString AppLocalizationsEn::deskCardProtect() const { return QStringLiteral("Protect"); }
QString AppLocalizationsEn::deskCardProtectSub() const { return QStringLiteral("Protect your PDF with a password"); }
QString AppLocalizationsEn::deskCardSign() const { return QStringLiteral("Sign PDF"); }
QString AppLocalizationsEn::deskCardSignSub() const { return QStringLiteral("Sign your documents"); }
QString AppLocalizationsEn::deskCardOcr() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEn::deskCardOcrSub() const { return QStringLiteral("Turn scans into text"); }
QString AppLocalizationsEn::deskCardMore() const { return QStringLiteral("More"); }
QString AppLocalizationsEn::deskPropName() const { return QStringLiteral("Name"); }
QString AppLocalizationsEn::deskPropPages() const { return QStringLiteral("Pages"); }
QString AppLocalizationsEn::deskPropFileSize() const { return QStringLiteral("File size"); }
QString AppLocalizationsEn::deskPropFormat() const { return QStringLiteral("Format"); }
QString AppLocalizationsEn::deskPropModified() const { return QStringLiteral("Modified"); }
QString AppLocalizationsEn::deskPropLocation() const { return QStringLiteral("Location"); }
QString AppLocalizationsEn::deskPropPageSize() const { return QStringLiteral("Page size"); }
QString AppLocalizationsEn::deskQuickActions() const { return QStringLiteral("Quick actions"); }
QString AppLocalizationsEn::fileMenuBack() const { return QStringLiteral("Back"); }
QString AppLocalizationsEn::fileMenuNewDocument() const { return QStringLiteral("New document"); }
QString AppLocalizationsEn::fileMenuRevert() const { return QStringLiteral("Revert"); }
QString AppLocalizationsEn::fileMenuRename() const { return QStringLiteral("Rename"); }
QString AppLocalizationsEn::fileMenuMove() const { return QStringLiteral("Move file"); }
// Speaks of the file and not of the list, since this acts on the disk. It leads to fileDeleteTitle
// and fileDeleteText, which ask for confirmation first.
QString AppLocalizationsEn::fileMenuDelete() const { return QStringLiteral("Delete file"); }
QString AppLocalizationsEn::fileMenuCloseAll() const { return QStringLiteral("Close all"); }
QString AppLocalizationsEn::fileMenuExit() const { return QStringLiteral("Exit"); }
QString AppLocalizationsEn::fileMenuBrowse() const { return QStringLiteral("Browse…"); }
QString AppLocalizationsEn::fileMenuRecentFiles() const { return QStringLiteral("Recent files"); }
QString AppLocalizationsEn::fileMenuFindInRecents() const { return QStringLiteral("Find in recents…"); }
QString AppLocalizationsEn::fileMenuNoRecents() const { return QStringLiteral("No recent files yet. Open a PDF to get started."); }
// A file name and not a label, which is why it carries the extension, while fileMenuNewDocument is
// the menu text. A translation has to keep ".pdf" and avoid characters that file systems refuse,
// such as a slash or a colon.
QString AppLocalizationsEn::fileNewDocumentName() const { return QStringLiteral("New document.pdf"); }
QString AppLocalizationsEn::fileCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::fileDone() const { return QStringLiteral("Done"); }
// Suspects missing rights, while the next message covers a file that vanished in the meantime. The
// causes are separate because only the first can be cured by changing permissions.
QString AppLocalizationsEn::fileFolderPermissions() const { return QStringLiteral("The action could not be completed. Check the folder permissions."); }
// Adds that nothing was changed, which matters when a rename, move or delete is interrupted: the
// user knows that no half-finished state was left behind. It should therefore only be shown when
// the operation stopped before doing anything.
QString AppLocalizationsEn::fileGoneMeanwhile() const { return QStringLiteral("The file is no longer there: it was moved or deleted. Nothing was changed."); }
QString AppLocalizationsEn::fileDeleteTitle() const { return QStringLiteral("Delete this file?"); }
// Asks about filled fields inside the file actions, while unsavedFormTitle asks when the
// application is being closed. The wording differs between the two, but both concern form entries
// that were not saved.
QString AppLocalizationsEn::fileDiscardTitle() const { return QStringLiteral("Discard the filled-in fields?"); }
QString AppLocalizationsEn::fileDiscardText() const { return QStringLiteral("The changes to this form have not been saved."); }
QString AppLocalizationsEn::fileDiscard() const { return QStringLiteral("Discard"); }
// Refuses a name that is already in use, and does not offer to replace the other file. A name of
// "a.pdf" gives: A file named "a.pdf" already exists.
QString AppLocalizationsEn::fileNameTaken(const QString& name) const { return QStringLiteral("A file named \"%1\" already exists.").arg(name); }
// Names the file so that the user can check it before confirming. The text limits its warning to
// recovery from within the application and makes no statement about a system trash.
QString AppLocalizationsEn::fileDeleteText(const QString& name) const { return QStringLiteral("\"%1\" will be deleted from your computer and cannot be recovered from the app.").arg(name); }
// Three chained calls fill the placeholders in ascending order: (1200, 7350, 4) gives "1200 words
// · 7350 characters · 4 pages". The plain %1 form writes digits without group separators, whatever
// the locale; %L1 would add them. Words and characters are 64-bit because they can grow far beyond
// the page count.
QString AppLocalizationsEn::fileWordCountText(qint64 words, qint64 characters, int pages) const { return QStringLiteral("%1 words · %2 characters · %3 pages").arg(words).arg(characters).arg(pages); }

// --- Settings and first run ---
QString AppLocalizationsEn::settingsTitle() const { return QStringLiteral("Settings"); }
QString AppLocalizationsEn::settingsBack() const { return QStringLiteral("Back"); }
QString AppLocalizationsEn::settingsAppearance() const { return QStringLiteral("Appearance"); }
// "Automatic" also appears in settingsLanguageAuto and ocrLanguageAuto. The three stay separate
// because a language with grammatical gender may need a different ending for theme and for
// language.
QString AppLocalizationsEn::settingsThemeSystem() const { return QStringLiteral("Automatic"); }
QString AppLocalizationsEn::settingsThemeLight() const { return QStringLiteral("Light"); }
QString AppLocalizationsEn::settingsThemeDark() const { return QStringLiteral("Dark"); }
QString AppLocalizationsEn::settingsLanguage() const { return QStringLiteral("Language"); }
QString AppLocalizationsEn::settingsLanguageAuto() const { return QStringLiteral("Automatic"); }
QString AppLocalizationsEn::settingsTourTitle() const { return QStringLiteral("Take the guided tour"); }
QString AppLocalizationsEn::settingsTourText() const { return QStringLiteral("Review the essentials of the app."); }
// onboardingStart has the same "Get started", but the two buttons lead to different things: this
// one starts the guided tour from the settings, the other ends the introduction.
QString AppLocalizationsEn::settingsTourButton() const { return QStringLiteral("Get started"); }
QString AppLocalizationsEn::settingsDefaultViewerTitle() const { return QStringLiteral("Default PDF viewer"); }
// One of two texts for the same settings card. This one states that nothing is left to do;
// defaultViewerOffer is the alternative that goes with the defaultViewerMake button. Showing both
// would contradict itself.
QString AppLocalizationsEn::defaultViewerIsDefault() const { return QStringLiteral("Zarn is already your default PDF viewer."); }
QString AppLocalizationsEn::defaultViewerOffer() const { return QStringLiteral("Always open your PDFs with Zarn when you double-click them."); }
QString AppLocalizationsEn::defaultViewerMake() const { return QStringLiteral("Make default"); }
QString AppLocalizationsEn::settingsWhatsNewTitle() const { return QStringLiteral("What's new"); }
QString AppLocalizationsEn::settingsWhatsNewText() const { return QStringLiteral("See what changed in this version."); }
QString AppLocalizationsEn::settingsWhatsNewButton() const { return QStringLiteral("View"); }
QString AppLocalizationsEn::settingsPrivacyTitle() const { return QStringLiteral("Privacy"); }
// Goes further than the privacy sentence on other screens by mentioning analytics. Any usage
// statistics added to the application have to leave out file names and contents for this to remain
// true.
QString AppLocalizationsEn::settingsPrivacyText() const { return QStringLiteral("Your files are processed on your device. Zarn never uploads them to a server or includes them in analytics."); }
QString AppLocalizationsEn::settingsDataTitle() const { return QStringLiteral("Data"); }
// States both what is cleared and what is kept. clearRecentsText repeats the second half in the
// confirmation, because "clear" next to a list of files can easily be read as deleting them.
QString AppLocalizationsEn::settingsDataText() const { return QStringLiteral("Clears the recent files list. No file is deleted."); }
QString AppLocalizationsEn::settingsClearRecents() const { return QStringLiteral("Clear recents"); }
QString AppLocalizationsEn::clearRecentsTitle() const { return QStringLiteral("Clear the recent files list?"); }
QString AppLocalizationsEn::clearRecentsText() const { return QStringLiteral("Only the list is cleared. Your files are not deleted."); }
QString AppLocalizationsEn::clearRecentsCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::clearRecentsConfirm() const { return QStringLiteral("Clear"); }
QString AppLocalizationsEn::recentsCleared() const { return QStringLiteral("Recent files list cleared."); }
QString AppLocalizationsEn::settingsAboutTitle() const { return QStringLiteral("About"); }
// The number is a literal and is not read from the build or from
// QCoreApplication::applicationVersion, so a release has to update it here by hand.
QString AppLocalizationsEn::appVersion() const { return QStringLiteral("Version 1.7.5"); }
QString AppLocalizationsEn::onboardingSkip() const { return QStringLiteral("Skip"); }
QString AppLocalizationsEn::onboardingNext() const { return QStringLiteral("Next"); }
QString AppLocalizationsEn::onboardingStart() const { return QStringLiteral("Get started"); }
QString AppLocalizationsEn::onboardingWelcomeTitle() const { return QStringLiteral("Welcome to Zarn"); }
QString AppLocalizationsEn::onboardingWelcomeText() const { return QStringLiteral("Read, organize and convert your PDFs and images in one place."); }
QString AppLocalizationsEn::onboardingToolsTitle() const { return QStringLiteral("Your tools, one tap away"); }
QString AppLocalizationsEn::onboardingToolsText() const { return QStringLiteral("Merge, split, organize pages and convert images in batches, always at hand."); }
QString AppLocalizationsEn::onboardingPrivateTitle() const { return QStringLiteral("Private by design"); }
QString AppLocalizationsEn::onboardingPrivateText() const { return QStringLiteral("Everything is processed on your device. Your files never leave it."); }
QString AppLocalizationsEn::tourSkip() const { return QStringLiteral("Skip"); }
QString AppLocalizationsEn::tourNext() const { return QStringLiteral("Next"); }
QString AppLocalizationsEn::tourDone() const { return QStringLiteral("Done"); }
// Takes the step as the user counts it, from one upwards. A caller that holds a zero-based index
// has to add one, or the tour would begin at zero.
QString AppLocalizationsEn::tourCounter(int step, int total) const {
  // The same filling order as in the page counters: with (2, 5) the first call turns the template
  // into "2 of %2" and the second into "2 of 5".
  return QStringLiteral("%1 of %2").arg(step).arg(total);
}
QString AppLocalizationsEn::whatsNewTitle() const { return QStringLiteral("What's new"); }
QString AppLocalizationsEn::whatsNewFormsTitle() const { return QStringLiteral("Fill in PDF forms"); }
// Lists what works with form fields: typing, tick boxes, lists and saving a filled copy. The last
// of these refers to the action labelled by viewerSaveFilledCopy.
QString AppLocalizationsEn::whatsNewFormsText() const { return QStringLiteral("Open a PDF with fields, type, tick boxes, pick from lists and save a filled copy."); }
QString AppLocalizationsEn::whatsNewPasswordTitle() const { return QStringLiteral("Password-protected PDFs"); }
QString AppLocalizationsEn::whatsNewPasswordText() const { return QStringLiteral("If a PDF is protected, the app asks for the password and opens it."); }
QString AppLocalizationsEn::whatsNewGotIt() const { return QStringLiteral("Got it"); }

// --- Account, and PDFs from Office files and web pages ---
QString AppLocalizationsEn::accountNotNow() const { return QStringLiteral("Not now"); }
QString AppLocalizationsEn::accountTitleSignUp() const { return QStringLiteral("Sign in to get the most out of it"); }
// The texts ending in SignUp and SignIn are two sets for one dialog: title and subtitle have to be
// taken from the same set. This title greets someone returning, and accountSubtitleSignIn
// continues it.
QString AppLocalizationsEn::accountTitleSignIn() const { return QStringLiteral("Good to see you again"); }
QString AppLocalizationsEn::accountSubtitleSignUp() const { return QStringLiteral("One account for every tool, on every device."); }
QString AppLocalizationsEn::accountSubtitleSignIn() const { return QStringLiteral("Sign in to keep working where you left off."); }
QString AppLocalizationsEn::accountFreeNote() const { return QStringLiteral("Signing up is free and takes just a few seconds."); }
QString AppLocalizationsEn::accountContinueGoogle() const { return QStringLiteral("Continue with Google"); }
QString AppLocalizationsEn::accountContinueEmail() const { return QStringLiteral("Continue with email"); }
QString AppLocalizationsEn::accountOtherOptions() const { return QStringLiteral("Other options"); }
QString AppLocalizationsEn::accountNameLabel() const { return QStringLiteral("Name"); }
QString AppLocalizationsEn::accountEmailLabel() const { return QStringLiteral("Email"); }
// States the limit of 6 characters before anything is typed, and accountWeakPassword repeats it
// after a rejected attempt. The number is in both literals, so it has to be changed in both and in
// the check that enforces it.
QString AppLocalizationsEn::accountPasswordLabel() const { return QStringLiteral("Password (at least 6 characters)"); }
QString AppLocalizationsEn::accountForgotPassword() const { return QStringLiteral("I forgot my password"); }
// A consent text written in the first person, because the user makes the statement by ticking it.
// It mentions that it can be withdrawn; accountReceiveNews is the neutral label for the same
// choice later on. Its meaning should not be altered by a mere change of style.
QString AppLocalizationsEn::accountMarketingConsent() const { return QStringLiteral("I want to receive news and promotions from Zarn by email. I can unsubscribe anytime."); }
QString AppLocalizationsEn::accountCreateAccount() const { return QStringLiteral("Create account"); }
QString AppLocalizationsEn::accountToSignIn() const { return QStringLiteral("Already have an account? Sign in"); }
// The mirror of accountToSignIn: each appears on the form that it leads away from. This one
// belongs on the sign-in form and takes the user to sign-up.
QString AppLocalizationsEn::accountToSignUp() const { return QStringLiteral("New here? Create your account"); }
QString AppLocalizationsEn::accountTermsNote() const { return QStringLiteral("By continuing you accept the Terms and the Privacy Policy."); }
QString AppLocalizationsEn::accountTerms() const { return QStringLiteral("Terms"); }
QString AppLocalizationsEn::accountPrivacy() const { return QStringLiteral("Privacy"); }
QString AppLocalizationsEn::accountInvalidEmail() const { return QStringLiteral("Enter a valid email."); }
// Does not say whether the email or the password was wrong, so the two cases should share this
// text. Splitting it would reveal whether an address has an account.
QString AppLocalizationsEn::accountWrongCredentials() const { return QStringLiteral("Wrong email or password."); }
// Appears while signing up and sends the user to the other form. It ends with the action to take,
// which is the same step that accountToSignIn offers.
QString AppLocalizationsEn::accountEmailTaken() const { return QStringLiteral("That email already has an account. Sign in."); }
QString AppLocalizationsEn::accountWeakPassword() const { return QStringLiteral("The password must have at least 6 characters."); }
QString AppLocalizationsEn::accountNoConnection() const { return QStringLiteral("No connection. Check your internet and try again."); }
QString AppLocalizationsEn::accountSignInFailed() const { return QStringLiteral("We could not complete the sign-in. Please try again."); }
QString AppLocalizationsEn::accountResetSent() const { return QStringLiteral("We emailed you a link to reset your password."); }
QString AppLocalizationsEn::accountHeroTitle() const { return QStringLiteral("All your PDF work, in one place"); }
QString AppLocalizationsEn::accountHeroAnyBrowser() const { return QStringLiteral("Use every tool from any browser"); }
QString AppLocalizationsEn::accountHeroFilesStay() const { return QStringLiteral("Your files still never leave your device"); }
// Describes a sign-in that succeeded but could not be stored. The user can go on working and will
// have to sign in again after a restart, so this is a notice and must not be treated like
// accountSignInFailed.
QString AppLocalizationsEn::accountNotRemembered() const { return QStringLiteral("You are signed in, but this desktop cannot keep the sign-in safely: it lasts until you close the app."); }
QString AppLocalizationsEn::accountReceiveNews() const { return QStringLiteral("Receive news and promotions by email"); }
QString AppLocalizationsEn::accountAppSettings() const { return QStringLiteral("App settings"); }
QString AppLocalizationsEn::accountSignOut() const { return QStringLiteral("Sign out"); }
QString AppLocalizationsEn::accountDeleteMine() const { return QStringLiteral("Delete my account"); }
QString AppLocalizationsEn::accountDeleteTitle() const { return QStringLiteral("Delete your account?"); }
// Separates the account from the files: only the account and its contact data are erased. The
// reason it gives, that files never left the device, ties it to the privacy statements on the
// other screens.
QString AppLocalizationsEn::accountDeleteText() const { return QStringLiteral("Your account and contact data will be erased. Your files are not affected because they never left your device."); }
// For an account action that is refused because the sign-in is too old. Signing out and in again
// renews it, after which the same action can be repeated.
QString AppLocalizationsEn::accountSignInAgain() const { return QStringLiteral("For security, sign out, sign back in and try again."); }
QString AppLocalizationsEn::officeTitleA() const { return QStringLiteral("Office to "); }
QString AppLocalizationsEn::officeSubtitle() const { return QStringLiteral("Convert Word, Excel, PowerPoint, text or Markdown documents to PDF."); }
QString AppLocalizationsEn::officeTapToChoose() const { return QStringLiteral("Tap to choose a file"); }
// The five extensions match the five kinds named in officeSubtitle, in the same order. It is text
// for display and not a file filter, so support for another kind has to be added here as well as
// where files are selected.
QString AppLocalizationsEn::officeKinds() const { return QStringLiteral(".docx, .xlsx, .pptx, .txt, .md"); }
QString AppLocalizationsEn::officeConvertButton() const { return QStringLiteral("Convert to PDF"); }
// For spreadsheets, while officeTextNote covers the kinds made of text. The two list different
// losses, so the note has to be chosen by the type of the file. A workbook with 3 sheets is
// announced as landscape pages sheet by sheet.
QString AppLocalizationsEn::officeSheetNote() const { return QStringLiteral("Each sheet becomes a landscape page. Cell contents are kept; formulas, colors and images are not."); }
QString AppLocalizationsEn::officeTextNote() const { return QStringLiteral("Text, headings and tables are kept. Styles, images and the exact layout are not reproduced."); }
// The same sentence as toolFileSaved, stored again for the Office screen. Its first word matches
// the short confirmations used in dialogs.
QString AppLocalizationsEn::officeSaved() const { return QStringLiteral("Done. File saved."); }
QString AppLocalizationsEn::officeReadFailed(const QString& name) const { return QStringLiteral("Could not read \"%1\". Check that it is a valid file.").arg(name); }
QString AppLocalizationsEn::htmlTitleA() const { return QStringLiteral("Web page to "); }
QString AppLocalizationsEn::htmlSubtitle() const { return QStringLiteral("Type a page address and save it as a PDF."); }
QString AppLocalizationsEn::htmlAddress() const { return QStringLiteral("Address"); }
// The example is supplied by the caller and added at the end unchanged. Percent escapes, which are
// common in web addresses, are therefore not touched. No final stop follows, so it cannot be
// mistaken for part of the address.
QString AppLocalizationsEn::htmlInvalidAddress(const QString& example) const { return QStringLiteral("Type a valid address, like ") + example; }
// Explains two limits of loading a page without a browser session: content behind a login and
// content that scripts add later. The result can be a PDF that was saved correctly and still lacks
// parts, which is why this is said beforehand and not as an error.
QString AppLocalizationsEn::htmlNote() const { return QStringLiteral("The page is downloaded on your device. Pages that need a login or load their content with scripts may come out incomplete."); }
QString AppLocalizationsEn::htmlDownloadFailed() const { return QStringLiteral("The page could not be downloaded. Check the address and your connection."); }
// Distinct from htmlDownloadFailed: this is about the platform and not the connection, so trying
// again does not help. It should replace the form and not appear after an attempt.
QString AppLocalizationsEn::htmlNotAvailable() const { return QStringLiteral("This feature is not available on this platform yet."); }

}  // namespace zarn
