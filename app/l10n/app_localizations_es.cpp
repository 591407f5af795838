/*
 * Supplies the Spanish wording of the user interface: a caller asks for one label, hint or message
 * and gets it back by value as a QString. No member data is read or written, so calls may come in
 * whatever order, and a text depends on nothing but the arguments given. Fixed texts are plain
 * literals; the others fill %1 and %2 markers, join pieces, choose a singular or plural form, or
 * pick an entry by index. Numbers are printed as received, so callers do the arithmetic and pass
 * values ready to display. Several sentences are repeated under more than one method, and a change
 * of wording has to reach each copy.
 */
#include "l10n/app_localizations_es.h"
#include <QStringList>

namespace zarn {

// --- App ---
QString AppLocalizationsEs::appTitle() const { return QStringLiteral("Zarn"); }

// --- Shared controls ---
QString AppLocalizationsEs::uploadPromptSubtitle() const { return QStringLiteral("o arrástralo y suéltalo aquí"); }
// QStringLiteral lays the characters out at compile time as UTF-16, so returning a fixed text
// needs no decoding and no heap allocation; it accepts only a literal, not a variable. A caller
// that edits the returned string detaches its own copy and leaves this text alone. Accents, «», ·
// and … stand directly in the source, so the file has to stay saved as UTF-8 or they reach the
// screen garbled.
QString AppLocalizationsEs::uploadPromptButton() const { return QStringLiteral("Elegir archivo"); }
// The feminine ending is part of the label: "Nueva" agrees with a feminine noun such as
// "herramienta" and would read wrongly beside a masculine one such as "archivo". Check the gender
// of whatever stands next to it before using it in another place.
QString AppLocalizationsEs::newChipLabel() const { return QStringLiteral("Nueva"); }

// --- Saving files and the saved dialog ---
QString AppLocalizationsEs::savedTo() const { return QStringLiteral("Guardado en "); }
// savedTo just above ends in a space because it is the front half of a line, with the place of the
// file to be added behind it. Trimming that space would run the two together, while this title and
// the labels after it are complete on their own.
QString AppLocalizationsEs::savedTitle() const { return QStringLiteral("Completado"); }
QString AppLocalizationsEs::savedStartNew() const { return QStringLiteral("Crear uno nuevo"); }
QString AppLocalizationsEs::savedKeepEditing() const { return QStringLiteral("Volver a editar"); }
// Has no number, unlike the three methods after it. Those do not check whether their unit suits
// the elapsed time, so the caller decides where "now" ends and where minutes, hours and days
// begin, and then asks for the matching text.
QString AppLocalizationsEs::relativeJustNow() const { return QStringLiteral("Ahora mismo"); }
// Spanish needs a different noun for one and for several, so two whole sentences are kept and n ==
// 1 selects between them. Any other value takes the plural: 5 gives "Hace 5 minutos" and 0 gives
// "Hace 0 minutos". A negative n would be printed with its minus sign, so pass elapsed time and
// not a signed difference that can drop below zero.
QString AppLocalizationsEs::relativeMinutes(int n) const { return n == 1 ? QStringLiteral("Hace 1 minuto") : QStringLiteral("Hace %1 minutos").arg(n); }
// Hours are not split or rounded here: 1 gives "Hace 1 hora" and 30 gives "Hace 30 horas". Turning
// a long span into days is up to the caller, which then moves on to relativeDays.
QString AppLocalizationsEs::relativeHours(int n) const { return n == 1 ? QStringLiteral("Hace 1 hora") : QStringLiteral("Hace %1 horas").arg(n); }
// Takes qint64 where minutes and hours take int, which matches the type that QDateTime::daysTo
// returns and avoids a narrowing conversion. The rule for one and many is the same: 1 gives "Hace
// 1 día", 2 gives "Hace 2 días".
QString AppLocalizationsEs::relativeDays(qint64 n) const { return n == 1 ? QStringLiteral("Hace 1 día") : QStringLiteral("Hace %1 días").arg(n); }

// --- Recent files ---
QString AppLocalizationsEs::recentFavorite() const { return QStringLiteral("Favorito"); }
QString AppLocalizationsEs::recentRemove() const { return QStringLiteral("Quitar de recientes"); }
// Holds a complete message, advice included, although recentEmptyText also tells the user to open
// a PDF; shown together, the two repeat the advice. The same sentence is stored again in
// fileMenuNoRecents, so reword both or the two empty lists will differ.
QString AppLocalizationsEs::recentEmptyTitle() const { return QStringLiteral("Aún no hay archivos recientes. Abre un PDF para empezar."); }
QString AppLocalizationsEs::recentEmptyText() const { return QStringLiteral("Abre un PDF y aparecerá aquí para volver a él rápido."); }
QString AppLocalizationsEs::recentOpenPdf() const { return QStringLiteral("Abrir PDF"); }

// --- Opening documents ---
QString AppLocalizationsEs::openNotPermitted() const { return QStringLiteral("El sistema ya no permite abrir este archivo desde Recientes. Elígelo de nuevo una vez."); }
// Names the way out that openNotPermitted describes: the system no longer grants access to a
// remembered file, and picking it again by hand restores it. The message says "Elígelo", so the
// button keeps the same verb for the user to recognise.
QString AppLocalizationsEs::openChoose() const { return QStringLiteral("Elegir"); }
// A different failure from openNotPermitted. There the file may still exist but access is refused,
// so choosing it again helps; here it is no longer at its former place, and the text therefore
// suggests no retry.
QString AppLocalizationsEs::openFileGone() const { return QStringLiteral("El archivo ya no está en su ubicación original."); }
QString AppLocalizationsEs::passwordTitle() const { return QStringLiteral("Este PDF está protegido"); }
// The name is joined between two literals instead of being put through arg(), so percent signs in
// it are plain text: "100%1.pdf" appears exactly so between the guillemets. The closing guillemet
// and the full stop belong to the last piece and have to stay after the name. An empty name leaves
// «» with nothing inside.
QString AppLocalizationsEs::passwordPrompt(const QString& name) const { return QStringLiteral("Escribe la contraseña para abrir «") + name + QStringLiteral("»."); }
QString AppLocalizationsEs::passwordHint() const { return QStringLiteral("Contraseña"); }
// unlockWrong returns the same sentence for the tool that removes passwords. The two are
// independent literals, so a change here leaves the other one as it was.
QString AppLocalizationsEs::passwordWrong() const { return QStringLiteral("Contraseña incorrecta. Inténtalo de nuevo."); }
QString AppLocalizationsEs::passwordShow() const { return QStringLiteral("Mostrar contraseña"); }
// The pair names what pressing the control will do and not the present state: this text suits a
// moment when the password is visible, passwordShow one when it is masked. Swapping them would
// tell the user the opposite of what happens.
QString AppLocalizationsEs::passwordHide() const { return QStringLiteral("Ocultar contraseña"); }
QString AppLocalizationsEs::passwordCancel() const { return QStringLiteral("Cancelar"); }
QString AppLocalizationsEs::passwordOpen() const { return QStringLiteral("Abrir"); }

// --- Viewer bookmarks ---
QString AppLocalizationsEs::bookmarksTitle() const { return QStringLiteral("Marcadores"); }
// States that the document has no bookmarks. A failure to read them has its own text,
// deskBookmarksUnreadable, and the two should not be exchanged: one describes a normal document,
// the other a problem.
QString AppLocalizationsEs::bookmarksEmpty() const { return QStringLiteral("Este documento no tiene marcadores."); }
QString AppLocalizationsEs::bookmarksClose() const { return QStringLiteral("Cerrar"); }

// --- Viewer screen ---
QString AppLocalizationsEs::viewerOpenError() const { return QStringLiteral("No se pudo abrir este PDF. Puede estar dañado o protegido."); }
QString AppLocalizationsEs::viewerRetry() const { return QStringLiteral("Reintentar"); }
// Tells the user to look for fields marked in blue. The colour is spelled out in the sentence and
// not passed in, so a change of the highlight colour calls for a change of this text as well;
// editorTapToEdit has the same tie to blue.
QString AppLocalizationsEs::viewerFormBanner() const { return QStringLiteral("Este PDF tiene campos para rellenar. Están resaltados en azul: toca uno y escribe."); }
QString AppLocalizationsEs::viewerSaveFilledCopy() const { return QStringLiteral("Guardar copia rellenada"); }
// A fragment to be put behind a file's base name, hence the leading space: "contrato" followed by
// it reads "contrato (rellenado)". It has no extension of its own, so it belongs before ".pdf" and
// not after. As it becomes part of a file name, keep out characters that file systems reject, such
// as a slash or a colon.
QString AppLocalizationsEs::viewerFilledSuffix() const { return QStringLiteral(" (rellenado)"); }
QString AppLocalizationsEs::viewerFileSaved() const { return QStringLiteral("Archivo guardado."); }
// The catch-all for an action that failed without a more exact reason. It names neither the action
// nor the cause, so use a specific text where one exists, such as viewerOpenError for a document
// that will not open.
QString AppLocalizationsEs::viewerActionFailed() const { return QStringLiteral("No se pudo completar la acción. Inténtalo de nuevo."); }
QString AppLocalizationsEs::viewerClose() const { return QStringLiteral("Cerrar"); }
QString AppLocalizationsEs::viewerSearchInDocument() const { return QStringLiteral("Buscar en el documento"); }
QString AppLocalizationsEs::viewerFitToPage() const { return QStringLiteral("Ajustar a la página"); }
QString AppLocalizationsEs::viewerMoreActions() const { return QStringLiteral("Más"); }
QString AppLocalizationsEs::viewerShareFile() const { return QStringLiteral("Compartir archivo"); }
QString AppLocalizationsEs::viewerPrint() const { return QStringLiteral("Imprimir"); }
QString AppLocalizationsEs::viewerSaveAs() const { return QStringLiteral("Guardar como"); }
// Covers the empty search result in words. viewerMatchOf does not treat zero specially and would
// print "0 de 0", so the caller has to test the count first and choose between the two.
QString AppLocalizationsEs::viewerNoMatches() const { return QStringLiteral("Sin coincidencias"); }
QString AppLocalizationsEs::viewerPreviousMatch() const { return QStringLiteral("Coincidencia anterior"); }
QString AppLocalizationsEs::viewerNextMatch() const { return QStringLiteral("Coincidencia siguiente"); }
QString AppLocalizationsEs::viewerPreviousPage() const { return QStringLiteral("Página anterior"); }
QString AppLocalizationsEs::viewerNextPage() const { return QStringLiteral("Página siguiente"); }
QString AppLocalizationsEs::viewerToolAddText() const { return QStringLiteral("Agregar texto"); }
QString AppLocalizationsEs::viewerToolHighlight() const { return QStringLiteral("Resaltar"); }
QString AppLocalizationsEs::viewerToolDraw() const { return QStringLiteral("Dibujar"); }
QString AppLocalizationsEs::viewerToolShapes() const { return QStringLiteral("Formas"); }
QString AppLocalizationsEs::viewerToolSign() const { return QStringLiteral("Firmar PDF"); }
QString AppLocalizationsEs::viewerToolCover() const { return QStringLiteral("Tapar"); }
QString AppLocalizationsEs::viewerToolCompress() const { return QStringLiteral("Comprimir PDF"); }
QString AppLocalizationsEs::viewerToolProtect() const { return QStringLiteral("Proteger PDF"); }
QString AppLocalizationsEs::viewerToolConvert() const { return QStringLiteral("Convertir PDF"); }
QString AppLocalizationsEs::viewerToolOcr() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEs::viewerToolOrganize() const { return QStringLiteral("Organizar páginas"); }
// The first arg() fills the lowest-numbered marker, %1, and the second fills the one left, %2: (3,
// 12) gives "Página 3 de 12". Nothing is added to current, so a page index that starts at zero has
// to be raised by one before the call. Both values are numbers and cannot bring in new markers,
// which is what makes the chained calls harmless.
QString AppLocalizationsEs::viewerPageOf(int current, int count) const { return QStringLiteral("Página %1 de %2").arg(current).arg(count); }
// Follows the same chaining as viewerPageOf but without a noun, for a place where the context
// already says what is counted: (2, 7) gives "2 de 7". Here too current is printed as passed and
// is expected to count from one.
QString AppLocalizationsEs::viewerMatchOf(int current, int count) const { return QStringLiteral("%1 de %2").arg(current).arg(count); }

// --- Tool catalogue ---
QString AppLocalizationsEs::comingSoon(const QString& name) const { return QStringLiteral("%1 llegará pronto.").arg(name); }
// From here the catalogue runs in pairs, a title and a one-line subtitle for the same tool, so
// adding or renaming a tool means touching both. The titles also fit comingSoon, which puts a name
// in front of a fixed ending: "OCR" gives "OCR llegará pronto." Its verb stays singular whatever
// the name is.
QString AppLocalizationsEs::toolScanTitle() const { return QStringLiteral("Escanear documento"); }
QString AppLocalizationsEs::toolScanSubtitle() const { return QStringLiteral("Fotos a PDF con filtros"); }
QString AppLocalizationsEs::toolMergeTitle() const { return QStringLiteral("Unir PDF"); }
QString AppLocalizationsEs::toolMergeSubtitle() const { return QStringLiteral("Combina varios archivos"); }
QString AppLocalizationsEs::toolSplitTitle() const { return QStringLiteral("Dividir PDF"); }
QString AppLocalizationsEs::toolSplitSubtitle() const { return QStringLiteral("Separa por páginas"); }
QString AppLocalizationsEs::toolOrganizeTitle() const { return QStringLiteral("Organizar páginas"); }
QString AppLocalizationsEs::toolOrganizeSubtitle() const { return QStringLiteral("Reordena, elimina o extrae"); }
QString AppLocalizationsEs::toolImageToPdfTitle() const { return QStringLiteral("Imagen a PDF"); }
QString AppLocalizationsEs::toolImageToPdfSubtitle() const { return QStringLiteral("Convierte imágenes"); }
QString AppLocalizationsEs::toolPdfToImageTitle() const { return QStringLiteral("PDF a Imagen"); }
QString AppLocalizationsEs::toolPdfToImageSubtitle() const { return QStringLiteral("JPG, PNG, etc."); }
QString AppLocalizationsEs::toolUnlockTitle() const { return QStringLiteral("Quitar contraseña"); }
QString AppLocalizationsEs::toolUnlockSubtitle() const { return QStringLiteral("Desbloquea un PDF"); }
QString AppLocalizationsEs::toolEditPdfTitle() const { return QStringLiteral("Editar PDF"); }
QString AppLocalizationsEs::toolEditPdfSubtitle() const { return QStringLiteral("Modifica texto, imágenes y más"); }
QString AppLocalizationsEs::toolSignPdfTitle() const { return QStringLiteral("Firmar PDF"); }
QString AppLocalizationsEs::toolSignPdfSubtitle() const { return QStringLiteral("Firma digital"); }
// "Tapar" is also what viewerToolCover, deskless of the same function in the editor
// (editorToolRedact) and editorStartCoverTitle return. A user meets the word in several places and
// has to recognise it as one tool, so rename it in all of them together.
QString AppLocalizationsEs::toolCoverTitle() const { return QStringLiteral("Tapar"); }
// A promise about the saved result and not mere decoration: the content is said to be gone for
// good, not hidden under a shape. editorStartCoverSubtitle repeats it and editorRedactNotice says
// it at more length, so the wording has to follow what saving really does to a covered area.
QString AppLocalizationsEs::toolCoverSubtitle() const { return QStringLiteral("Elimina contenido para siempre"); }
QString AppLocalizationsEs::toolConvertPdfTitle() const { return QStringLiteral("Convertir PDF"); }
QString AppLocalizationsEs::toolConvertPdfSubtitle() const { return QStringLiteral("A Word, Excel, PowerPoint, etc."); }
QString AppLocalizationsEs::toolCompressTitle() const { return QStringLiteral("Comprimir PDF"); }
QString AppLocalizationsEs::toolCompressSubtitle() const { return QStringLiteral("Reduce el tamaño"); }
QString AppLocalizationsEs::toolProtectTitle() const { return QStringLiteral("Proteger PDF"); }
QString AppLocalizationsEs::toolProtectSubtitle() const { return QStringLiteral("Con contraseña"); }
QString AppLocalizationsEs::toolDeletePagesTitle() const { return QStringLiteral("Eliminar páginas"); }
QString AppLocalizationsEs::toolDeletePagesSubtitle() const { return QStringLiteral("Quita lo que sobra"); }
QString AppLocalizationsEs::toolRotateTitle() const { return QStringLiteral("Rotar PDF"); }
QString AppLocalizationsEs::toolRotateSubtitle() const { return QStringLiteral("Gira páginas"); }
QString AppLocalizationsEs::toolRepairTitle() const { return QStringLiteral("Reparar PDF"); }
QString AppLocalizationsEs::toolRepairSubtitle() const { return QStringLiteral("Recupera un PDF dañado"); }
QString AppLocalizationsEs::toolPageNumbersTitle() const { return QStringLiteral("Números de página"); }
QString AppLocalizationsEs::toolPageNumbersSubtitle() const { return QStringLiteral("Numera tus páginas"); }
QString AppLocalizationsEs::toolWatermarkTitle() const { return QStringLiteral("Marca de agua"); }
QString AppLocalizationsEs::toolWatermarkSubtitle() const { return QStringLiteral("Texto sobre el PDF"); }
QString AppLocalizationsEs::toolCropTitle() const { return QStringLiteral("Recortar PDF"); }
QString AppLocalizationsEs::toolCropSubtitle() const { return QStringLiteral("Quita márgenes"); }
QString AppLocalizationsEs::toolCompareTitle() const { return QStringLiteral("Comparar PDF"); }
QString AppLocalizationsEs::toolCompareSubtitle() const { return QStringLiteral("Diferencias entre versiones"); }
QString AppLocalizationsEs::toolOfficeToPdfTitle() const { return QStringLiteral("Office a PDF"); }
QString AppLocalizationsEs::toolOfficeToPdfSubtitle() const { return QStringLiteral("Word, Excel, PowerPoint, TXT"); }
QString AppLocalizationsEs::toolWebToPdfTitle() const { return QStringLiteral("Web a PDF"); }
QString AppLocalizationsEs::toolWebToPdfSubtitle() const { return QStringLiteral("Página web a PDF"); }
QString AppLocalizationsEs::toolReverseTitle() const { return QStringLiteral("Invertir páginas"); }
QString AppLocalizationsEs::toolReverseSubtitle() const { return QStringLiteral("De la última a la primera"); }
QString AppLocalizationsEs::toolDuplicateTitle() const { return QStringLiteral("Duplicar páginas"); }
QString AppLocalizationsEs::toolDuplicateSubtitle() const { return QStringLiteral("Repite páginas"); }
QString AppLocalizationsEs::toolCleanMetadataTitle() const { return QStringLiteral("Limpiar metadatos"); }
QString AppLocalizationsEs::toolCleanMetadataSubtitle() const { return QStringLiteral("Quita datos ocultos"); }
QString AppLocalizationsEs::toolHeaderFooterTitle() const { return QStringLiteral("Encabezado y pie"); }
QString AppLocalizationsEs::toolHeaderFooterSubtitle() const { return QStringLiteral("Texto arriba y abajo"); }
QString AppLocalizationsEs::toolGrayscaleTitle() const { return QStringLiteral("Convertir a grises"); }
QString AppLocalizationsEs::toolGrayscaleSubtitle() const { return QStringLiteral("Escala de grises"); }
QString AppLocalizationsEs::toolFlattenTitle() const { return QStringLiteral("Aplanar PDF"); }
QString AppLocalizationsEs::toolFlattenSubtitle() const { return QStringLiteral("Fija anotaciones y formularios"); }
QString AppLocalizationsEs::toolBlankPagesTitle() const { return QStringLiteral("Páginas en blanco"); }
QString AppLocalizationsEs::toolBlankPagesSubtitle() const { return QStringLiteral("Añade hojas vacías"); }
QString AppLocalizationsEs::toolExtractTextTitle() const { return QStringLiteral("Extraer texto"); }
QString AppLocalizationsEs::toolExtractTextSubtitle() const { return QStringLiteral("PDF a archivo .txt"); }
QString AppLocalizationsEs::toolFindRedactTitle() const { return QStringLiteral("Buscar y tapar"); }
QString AppLocalizationsEs::toolFindRedactSubtitle() const { return QStringLiteral("Censura por palabra"); }
QString AppLocalizationsEs::toolOcrTitle() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEs::toolOcrSubtitle() const { return QStringLiteral("Imagen a texto"); }
// The eight image tools from here to toolPhotoEditorSubtitle appear a second time, word for word
// and in the same order, as the lists inside imageToolTitle and imageToolSubtitle. A text changed
// here alone would make a tool's catalogue entry differ from the heading on its own screen.
QString AppLocalizationsEs::toolImageCompressTitle() const { return QStringLiteral("Comprimir imagen"); }
QString AppLocalizationsEs::toolImageCompressSubtitle() const { return QStringLiteral("Reduce el peso de tus fotos sin perder calidad visible."); }
QString AppLocalizationsEs::toolImageResizeTitle() const { return QStringLiteral("Redimensionar imagen"); }
QString AppLocalizationsEs::toolImageResizeSubtitle() const { return QStringLiteral("Cambia el tamaño por porcentaje o por ancho en píxeles."); }
QString AppLocalizationsEs::toolImageCropTitle() const { return QStringLiteral("Recortar imagen"); }
QString AppLocalizationsEs::toolImageCropSubtitle() const { return QStringLiteral("Elige una proporción o ajusta los márgenes a mano."); }
QString AppLocalizationsEs::toolImageRotateTitle() const { return QStringLiteral("Girar y voltear"); }
QString AppLocalizationsEs::toolImageRotateSubtitle() const { return QStringLiteral("Gira 90°, voltea o endereza con un ángulo libre."); }
QString AppLocalizationsEs::toolImageWatermarkTitle() const { return QStringLiteral("Marca de agua en imagen"); }
QString AppLocalizationsEs::toolImageWatermarkSubtitle() const { return QStringLiteral("Pon tu texto sobre la imagen, en una esquina o en mosaico."); }
QString AppLocalizationsEs::toolMemeTitle() const { return QStringLiteral("Crear meme"); }
QString AppLocalizationsEs::toolMemeSubtitle() const { return QStringLiteral("Texto arriba y abajo con el estilo clásico."); }
QString AppLocalizationsEs::toolPixelateTitle() const { return QStringLiteral("Pixelar zonas"); }
QString AppLocalizationsEs::toolPixelateSubtitle() const { return QStringLiteral("Oculta rostros, placas o datos arrastrando sobre la imagen."); }
QString AppLocalizationsEs::toolPhotoEditorTitle() const { return QStringLiteral("Editor de fotos"); }
QString AppLocalizationsEs::toolPhotoEditorSubtitle() const { return QStringLiteral("Brillo, contraste, saturación, desenfoque y filtros."); }

// --- App shell ---
QString AppLocalizationsEs::shellTagline() const { return QStringLiteral("Lee · Edita · Convierte · Haz más"); }
QString AppLocalizationsEs::navHome() const { return QStringLiteral("Inicio"); }
QString AppLocalizationsEs::navFiles() const { return QStringLiteral("Archivos"); }
QString AppLocalizationsEs::navPdfViewer() const { return QStringLiteral("Visor de PDF"); }
QString AppLocalizationsEs::navImages() const { return QStringLiteral("Imágenes"); }
QString AppLocalizationsEs::navTools() const { return QStringLiteral("Herramientas"); }
QString AppLocalizationsEs::navEditPdf() const { return QStringLiteral("Editar PDF"); }
QString AppLocalizationsEs::navSignatures() const { return QStringLiteral("Firmas"); }
QString AppLocalizationsEs::navConvertPdf() const { return QStringLiteral("Convertir PDF"); }
// Navigation uses the bare verb where the catalogue says "Comprimir PDF", and the same holds for
// protecting. These shorter forms are separate literals and not cut from the longer ones, so
// renaming a tool does not carry over to the menu.
QString AppLocalizationsEs::navCompress() const { return QStringLiteral("Comprimir"); }
QString AppLocalizationsEs::navProtect() const { return QStringLiteral("Proteger"); }
QString AppLocalizationsEs::navOcr() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEs::navOrganize() const { return QStringLiteral("Organizar"); }
QString AppLocalizationsEs::navSettings() const { return QStringLiteral("Ajustes"); }
QString AppLocalizationsEs::navPdfToolsSection() const { return QStringLiteral("Herramientas PDF"); }
QString AppLocalizationsEs::shellSearchHint() const { return QStringLiteral("Buscar archivos, herramientas..."); }
QString AppLocalizationsEs::shellAdd() const { return QStringLiteral("Agregar"); }
QString AppLocalizationsEs::addSheetTitle() const { return QStringLiteral("¿Qué quieres hacer?"); }
QString AppLocalizationsEs::addSheetOpenPdf() const { return QStringLiteral("Abrir PDF"); }

// --- Account ---
QString AppLocalizationsEs::accountSignIn() const { return QStringLiteral("Iniciar sesión"); }
QString AppLocalizationsEs::accountMyAccount() const { return QStringLiteral("Mi cuenta"); }

// --- Home and files screens ---
QString AppLocalizationsEs::homeHeroTitle() const { return QStringLiteral("Todo lo que necesitas con tus PDFs"); }
QString AppLocalizationsEs::homeHeroText() const { return QStringLiteral("Lee, edita, convierte, firma y mucho más. Rápido, fácil y en un solo lugar."); }
QString AppLocalizationsEs::homeOpenPdf() const { return QStringLiteral("Abrir PDF"); }
QString AppLocalizationsEs::homeCreatePdf() const { return QStringLiteral("Crear PDF"); }
QString AppLocalizationsEs::homeContinue() const { return QStringLiteral("Continuar donde lo dejaste"); }
QString AppLocalizationsEs::homeQuickTools() const { return QStringLiteral("Herramientas rápidas"); }
QString AppLocalizationsEs::homeSeeAll() const { return QStringLiteral("Ver todas"); }
// Speaks of results in general, while toolsNoMatch says that no tool has that name. Take this one
// where a search covers more than tools, or the message would describe the wrong kind of miss.
QString AppLocalizationsEs::homeNoResults() const { return QStringLiteral("Sin resultados para tu búsqueda."); }
QString AppLocalizationsEs::homeRecentFiles() const { return QStringLiteral("Archivos recientes"); }
QString AppLocalizationsEs::homeConvertImages() const { return QStringLiteral("Convertir imágenes"); }
QString AppLocalizationsEs::homeConvertImagesText() const { return QStringLiteral("Convierte tus imágenes en múltiples formatos de forma rápida y profesional."); }
// convDropTitle holds the same invitation for the converter screen. The ending "elegirlas" agrees
// with several images; imageToolDropPrompt has "elegirla" for one image and toolDropPrompt
// "elegirlo" for a PDF, so the prompts cannot be exchanged.
QString AppLocalizationsEs::homeConvertImagesDrop() const { return QStringLiteral("Arrastra tus imágenes aquí o toca para elegirlas"); }
QString AppLocalizationsEs::homeRecommended() const { return QStringLiteral("Recomendado para ti"); }
QString AppLocalizationsEs::homePrivacyTitle() const { return QStringLiteral("Privacidad"); }
// The same two sentences stand in toolPrivacyNote and convPrivacy, while settingsPrivacyText and
// onboardingPrivateText say it in other words. Together they are a statement to users about where
// files are handled, so a feature that sends a document elsewhere makes all five wrong at once.
QString AppLocalizationsEs::homePrivacyText() const { return QStringLiteral("Todo se procesa en tu dispositivo. Tus archivos no se suben a ningún servidor."); }
QString AppLocalizationsEs::homeDropPdf() const { return QStringLiteral("Suelta el PDF para abrirlo"); }
// The guided tour has one title and one explanation per stop, and its wording leans on labels
// found elsewhere: tourToolsTitle repeats homeQuickTools and tourSettingsTitle repeats
// navSettings. If such a label is renamed, change the tour too, or it will point at something the
// user cannot find by name.
QString AppLocalizationsEs::tourOpenPdfTitle() const { return QStringLiteral("Abre un PDF"); }
QString AppLocalizationsEs::tourOpenPdfText() const { return QStringLiteral("Toca aquí para elegir un PDF, o arrástralo a la ventana."); }
QString AppLocalizationsEs::tourToolsTitle() const { return QStringLiteral("Herramientas rápidas"); }
QString AppLocalizationsEs::tourToolsText() const { return QStringLiteral("Unir, dividir, organizar páginas y más, a un toque."); }
QString AppLocalizationsEs::tourImagesTitle() const { return QStringLiteral("Convertidor de imágenes"); }
QString AppLocalizationsEs::tourImagesText() const { return QStringLiteral("Convierte, comprime y edita imágenes por lote."); }
QString AppLocalizationsEs::tourMenuTitle() const { return QStringLiteral("Tu menú"); }
QString AppLocalizationsEs::tourMenuText() const { return QStringLiteral("Cambia entre inicio, archivos, herramientas e imágenes."); }
QString AppLocalizationsEs::tourSettingsTitle() const { return QStringLiteral("Ajustes"); }
QString AppLocalizationsEs::tourSettingsText() const { return QStringLiteral("Elige aquí el tema claro u oscuro y el idioma."); }
QString AppLocalizationsEs::filesTitle() const { return QStringLiteral("Archivos"); }
QString AppLocalizationsEs::favoritesTitle() const { return QStringLiteral("Favoritos"); }
// Shares its wording with settingsClearRecents. The confirmation texts from clearRecentsTitle
// onwards explain that the list goes and the files stay; this short label does not say so by
// itself.
QString AppLocalizationsEs::filesClearRecents() const { return QStringLiteral("Limpiar recientes"); }

// --- Tools screen ---
QString AppLocalizationsEs::toolsTitle() const { return QStringLiteral("Herramientas"); }
QString AppLocalizationsEs::toolsLine() const { return QStringLiteral("¿Qué necesitas hacer con tu PDF?"); }
QString AppLocalizationsEs::toolsSearchHint() const { return QStringLiteral("Buscar una herramienta…"); }
QString AppLocalizationsEs::toolsOrganizeTitle() const { return QStringLiteral("Organizar documentos"); }
QString AppLocalizationsEs::toolsOrganizeSubtitle() const { return QStringLiteral("Combina, divide y organiza tus archivos"); }
QString AppLocalizationsEs::toolsConvertTitle() const { return QStringLiteral("Convertir archivos"); }
QString AppLocalizationsEs::toolsConvertSubtitle() const { return QStringLiteral("Convierte entre PDF, imágenes y Office"); }
QString AppLocalizationsEs::toolsEditTitle() const { return QStringLiteral("Editar y mejorar"); }
QString AppLocalizationsEs::toolsEditSubtitle() const { return QStringLiteral("Modifica, firma y optimiza tus PDF"); }
QString AppLocalizationsEs::toolsProtectTitle() const { return QStringLiteral("Proteger documentos"); }
QString AppLocalizationsEs::toolsProtectSubtitle() const { return QStringLiteral("Mantén tus archivos seguros"); }
// For an empty result of the search among tools, whose input hint is toolsSearchHint. It speaks of
// the name, so if the search also looks at descriptions the sentence tells the user less than what
// was tried.
QString AppLocalizationsEs::toolsNoMatch() const { return QStringLiteral("No hay herramientas con ese nombre."); }


// --- Mending and data safety ---
QString AppLocalizationsEs::backTooltip() const { return QStringLiteral("Atrás"); }
// Takes no file name, unlike the two messages after it. The complaint is that the name itself is
// not valid under the system's language settings, so there is no dependable text to show; as a
// result the user is not told which file was meant, just that renaming it helps.
QString AppLocalizationsEs::incomingNameInvalid() const {
  return QStringLiteral("No se pudo abrir un archivo: su nombre no es válido en la configuración de idioma del sistema. Cámbiale el nombre y vuelve a abrirlo.");
}
// Needs both the file and the folder, because the remedy is to delete that particular folder. The
// text covers two causes at once, a folder owned by somebody else and a path that is not a folder,
// so the caller need not tell them apart.
QString AppLocalizationsEs::incomingFolderUnsafe(const QString& name, const QString& folder) const {
  // Both strings go in with a single arg(name, folder) call, which fills the markers in one pass.
  // With chained calls a file named "100%2.pdf" would bring a second %2 into the sentence, and the
  // folder would then be written into the middle of the file name.
  return QStringLiteral("No se pudo abrir %1: la carpeta privada para los archivos abiertos, %2, pertenece a otro usuario o no es una carpeta. Elimínala y vuelve a abrir el archivo.").arg(name, folder);
}
QString AppLocalizationsEs::incomingCopyFailed(const QString& name) const {
  // One marker and one call suffice here: the inserted name is not scanned again, so a "%1" inside
  // it stays as it is. The message asks the user to check that the file can be read; it does not
  // say which step of the copy went wrong.
  return QStringLiteral("No se pudo abrir %1. Comprueba que el archivo se puede leer e inténtalo de nuevo.").arg(name);
}

// --- Tool frame and single-document tools ---
QString AppLocalizationsEs::toolDropPrompt() const { return QStringLiteral("Arrastra un PDF aquí o toca para elegirlo"); }
// mergeDropSubtitle returns the same sentence for the screen that takes several files. "PDF" keeps
// one form in singular and plural in these texts, which is why the wording fits both screens.
QString AppLocalizationsEs::toolNoPdfYet() const { return QStringLiteral("Aún no has elegido PDF."); }
// The number is filled in before the free text. Digits cannot contain a marker, and nothing is
// substituted after size, so its content is left untouched: (12, "3,4 MB") gives "12 páginas · 3,4
// MB". The size has to arrive already formatted with its unit.
QString AppLocalizationsEs::toolPagesDetail(int pages, const QString& size) const { return QStringLiteral("%1 páginas · %2").arg(pages).arg(size); }
// Prints both numbers as given, so (2, 5) gives "Procesando 2 de 5…". Whether done means finished
// items or the one in hand is the caller's choice; just keep it from passing total. The single
// character "…" ends the text, and no dots need to be added.
QString AppLocalizationsEs::toolProcessing(int done, int total) const { return QStringLiteral("Procesando %1 de %2…").arg(done).arg(total); }
QString AppLocalizationsEs::toolFileSaved() const { return QStringLiteral("Listo. Archivo guardado."); }
QString AppLocalizationsEs::toolNothingToApply() const { return QStringLiteral("No hay nada que aplicar con esas opciones."); }
// The quotes around the name are escaped because they stand inside a C++ literal; the user sees
// plain double quotes. This covers damaged and unsupported files together, while a file that
// merely needs a password belongs to toolPasswordProtected, where the user can do something about
// it.
QString AppLocalizationsEs::toolUnreadable(const QString& name) const { return QStringLiteral("No se pudo leer \"%1\": el archivo está dañado o no es compatible.").arg(name); }
// Tells the user to remove the password before using the file, and does not offer to type it in.
// That is the difference from passwordPrompt, which asks for the password in order to open the
// document.
QString AppLocalizationsEs::toolPasswordProtected(const QString& name) const { return QStringLiteral("\"%1\" está protegido con contraseña. Quítale la contraseña antes de usarlo.").arg(name); }
// About writing, as toolUnreadable is about reading; the name to pass is therefore that of the
// target and not of the source. The hint to check the folder fits causes such as missing write
// permission.
QString AppLocalizationsEs::toolSaveFailed(const QString& name) const { return QStringLiteral("No se pudo guardar \"%1\". Revisa la carpeta e inténtalo de nuevo.").arg(name); }
QString AppLocalizationsEs::toolChangePdf() const { return QStringLiteral("Cambiar PDF"); }
QString AppLocalizationsEs::toolConverting() const { return QStringLiteral("Convirtiendo..."); }
QString AppLocalizationsEs::toolPrivacyNote() const { return QStringLiteral("Todo se procesa en tu dispositivo. Tus archivos no se suben a ningún servidor."); }
QString AppLocalizationsEs::toolBack() const { return QStringLiteral("Atrás"); }
QString AppLocalizationsEs::toolHowItWorks() const { return QStringLiteral("Cómo funciona"); }
// With toolTitlePages this is a shared second half for headings in two parts. The first halves,
// such as rotateTitleA with "Rotar ", end in a space and are incomplete alone; tools whose ending
// is special bring their own, as cleanTitleB does with "metadatos".
QString AppLocalizationsEs::toolTitlePdf() const { return QStringLiteral("PDF"); }
// Lower case because it closes a heading and does not open one: "Eliminar " followed by this reads
// "Eliminar páginas". The capitalised form for a card of its own is toolPagesCard.
QString AppLocalizationsEs::toolTitlePages() const { return QStringLiteral("páginas"); }
QString AppLocalizationsEs::toolPagesCard() const { return QStringLiteral("Páginas"); }
QString AppLocalizationsEs::toolSize() const { return QStringLiteral("Tamaño"); }
// Shows the notation by example: a range, a single page, and "8-", which is open at the end and
// runs to the last page. Only the total is filled in, so a 12-page file gives "Ej.: 1-3, 5, 8- (de
// 12)". The sample pages are fixed text and appear even for a document shorter than eight pages.
QString AppLocalizationsEs::toolPagesHint(int pageCount) const { return QStringLiteral("Ej.: 1-3, 5, 8- (de %1)").arg(pageCount); }
// Explains the notation again but, unlike splitInvalid, gives no upper limit, as it takes no page
// count. Keep its samples in the same style as toolPagesHint so that the user sees one syntax and
// not two.
QString AppLocalizationsEs::toolPagesInvalid() const { return QStringLiteral("Páginas no válidas. Usa números y rangos, como 1-3, 5."); }
QString AppLocalizationsEs::guideTitle() const { return QStringLiteral("Cómo se usa"); }
QString AppLocalizationsEs::guideToggle() const { return QStringLiteral("Mostrar u ocultar la guía"); }
// The trailing space is what separates the two halves of the heading, so an editor that strips
// spaces or a careless retouch would produce "Rotarpáginas". The same goes for the other heading
// openers in this section.
QString AppLocalizationsEs::rotateTitleA() const { return QStringLiteral("Rotar "); }
QString AppLocalizationsEs::rotateSubtitle() const { return QStringLiteral("Gira todas las páginas o solo las que elijas."); }
QString AppLocalizationsEs::rotateAction() const { return QStringLiteral("Rotar páginas"); }
QString AppLocalizationsEs::rotateRotation() const { return QStringLiteral("Giro"); }
QString AppLocalizationsEs::rotateLeft() const { return QStringLiteral("90° a la izquierda"); }
QString AppLocalizationsEs::rotateRight() const { return QStringLiteral("90° a la derecha"); }
QString AppLocalizationsEs::rotateHalf() const { return QStringLiteral("180°"); }
// "Todas" is feminine plural for "páginas". "Impares" and "Pares" beside it have one form for both
// genders, so this is the label of the group that has to change if it is reused for something
// masculine.
QString AppLocalizationsEs::rotateAll() const { return QStringLiteral("Todas"); }
QString AppLocalizationsEs::rotateOdd() const { return QStringLiteral("Impares"); }
QString AppLocalizationsEs::rotateEven() const { return QStringLiteral("Pares"); }
QString AppLocalizationsEs::rotateChoose() const { return QStringLiteral("Elegir"); }
QString AppLocalizationsEs::deleteTitleA() const { return QStringLiteral("Eliminar "); }
QString AppLocalizationsEs::deleteSubtitle() const { return QStringLiteral("Quita las páginas que no necesitas y guarda el resto."); }
QString AppLocalizationsEs::deleteAction() const { return QStringLiteral("Eliminar páginas"); }
QString AppLocalizationsEs::deleteCard() const { return QStringLiteral("Páginas a eliminar"); }
// Stands for the case where nothing would remain, since a PDF needs at least one page.
// deleteSummary does not look at its arguments and would answer "quedarán 0", so that case has to
// be caught before the summary is asked for.
QString AppLocalizationsEs::deleteEveryPage() const { return QStringLiteral("No puedes eliminar todas las páginas."); }
QString AppLocalizationsEs::deleteTypeHint() const { return QStringLiteral("Escribe las páginas que quieres quitar."); }
// Both figures come from the caller, and the second is not worked out from the first: for a
// ten-page file with two chosen, pass (2, 8) to get "Se eliminarán 2 páginas y quedarán 8." A page
// typed twice has to be counted once before the call, or the two numbers will not add up to the
// total.
QString AppLocalizationsEs::deleteSummary(int deleted, int remaining) const { return QStringLiteral("Se eliminarán %1 páginas y quedarán %2.").arg(deleted).arg(remaining); }
QString AppLocalizationsEs::repairTitleA() const { return QStringLiteral("Reparar "); }
QString AppLocalizationsEs::repairSubtitle() const { return QStringLiteral("Intenta recuperar un PDF dañado o que no abre bien."); }
QString AppLocalizationsEs::repairAction() const { return QStringLiteral("Reparar PDF"); }
// Sets expectations in advance: pages that can be read are rebuilt, and the result may hold fewer
// than the damaged file did. If repair is changed to recover something else, this note is where
// the user learns of it.
QString AppLocalizationsEs::repairNote() const { return QStringLiteral("Reconstruye el documento con las páginas que se pueden leer. Si el archivo está muy dañado, puede que no se recupere todo."); }
QString AppLocalizationsEs::reverseTitleA() const { return QStringLiteral("Invertir "); }
QString AppLocalizationsEs::reverseSubtitle() const { return QStringLiteral("Pon las páginas en orden inverso: de la última a la primera."); }
QString AppLocalizationsEs::reverseAction() const { return QStringLiteral("Invertir orden"); }
// Names the page count so that the user can tell the right file was chosen: 12 gives "Las 12
// páginas quedarán de la última a la primera." It also says that text is kept, which sets this
// tool apart from those that turn pages into images, such as grayNote describes.
QString AppLocalizationsEs::reverseNote(int pageCount) const { return QStringLiteral("Las %1 páginas quedarán de la última a la primera. El texto se conserva.").arg(pageCount); }
QString AppLocalizationsEs::duplicateTitleA() const { return QStringLiteral("Duplicar "); }
QString AppLocalizationsEs::duplicateSubtitle() const { return QStringLiteral("Repite las páginas que elijas, justo después de cada una."); }
QString AppLocalizationsEs::duplicateAction() const { return QStringLiteral("Duplicar páginas"); }
QString AppLocalizationsEs::duplicateCopies() const { return QStringLiteral("Copias de cada página"); }
QString AppLocalizationsEs::cleanTitleA() const { return QStringLiteral("Limpiar "); }
QString AppLocalizationsEs::cleanTitleB() const { return QStringLiteral("metadatos"); }
QString AppLocalizationsEs::cleanSubtitle() const { return QStringLiteral("Quita título, autor y otros datos ocultos del documento."); }
QString AppLocalizationsEs::cleanAction() const { return QStringLiteral("Limpiar metadatos"); }
// Lists what is dropped, and the method by which it happens: a new document receives the pages and
// nothing of the old document's details. The closing words say that text survives, so this would
// have to change if cleaning were ever done by drawing pages as images.
QString AppLocalizationsEs::cleanNote() const { return QStringLiteral("Crea una copia nueva solo con las páginas, sin los datos del documento original (autor, programa, fechas). El texto se conserva."); }
QString AppLocalizationsEs::numbersTitleA() const { return QStringLiteral("Números de "); }
QString AppLocalizationsEs::numbersTitleB() const { return QStringLiteral("página"); }
QString AppLocalizationsEs::numbersSubtitle() const { return QStringLiteral("Añade numeración con la posición y el formato que prefieras."); }
QString AppLocalizationsEs::numbersAction() const { return QStringLiteral("Añadir números"); }
QString AppLocalizationsEs::numbersPosition() const { return QStringLiteral("Posición"); }
QString AppLocalizationsEs::numbersTopLeft() const { return QStringLiteral("Arriba izquierda"); }
QString AppLocalizationsEs::numbersTopCenter() const { return QStringLiteral("Arriba centro"); }
QString AppLocalizationsEs::numbersTopRight() const { return QStringLiteral("Arriba derecha"); }
QString AppLocalizationsEs::numbersBottomLeft() const { return QStringLiteral("Abajo izquierda"); }
QString AppLocalizationsEs::numbersBottomCenter() const { return QStringLiteral("Abajo centro"); }
QString AppLocalizationsEs::numbersBottomRight() const { return QStringLiteral("Abajo derecha"); }
QString AppLocalizationsEs::numbersFormat() const { return QStringLiteral("Formato"); }
// Just the word, with no number and no marker, for use as part of a numbering format. Where a
// finished "Página 7" is wanted, comparePage and ocrPage build it from the number.
QString AppLocalizationsEs::numbersPageWord() const { return QStringLiteral("Página"); }
QString AppLocalizationsEs::numbersStartAt() const { return QStringLiteral("Empezar en"); }
QString AppLocalizationsEs::watermarkTitleA() const { return QStringLiteral("Marca de "); }
QString AppLocalizationsEs::watermarkTitleB() const { return QStringLiteral("agua"); }
QString AppLocalizationsEs::watermarkSubtitle() const { return QStringLiteral("Escribe un texto sobre todas las páginas, con la transparencia que quieras."); }
QString AppLocalizationsEs::watermarkAction() const { return QStringLiteral("Añadir marca de agua"); }
QString AppLocalizationsEs::watermarkText() const { return QStringLiteral("Texto"); }
// The capitals are typical of a watermark and are part of the sample text; nothing here converts
// case. It is a hint and not a default value, so a user who leaves the field empty has entered
// nothing.
QString AppLocalizationsEs::watermarkHint() const { return QStringLiteral("Ej.: CONFIDENCIAL"); }
QString AppLocalizationsEs::watermarkLook() const { return QStringLiteral("Aspecto"); }
QString AppLocalizationsEs::watermarkOpacity() const { return QStringLiteral("Opacidad"); }
QString AppLocalizationsEs::watermarkDiagonal() const { return QStringLiteral("En diagonal"); }
QString AppLocalizationsEs::watermarkRepeat() const { return QStringLiteral("Repetir por toda la página"); }
QString AppLocalizationsEs::cropTitleA() const { return QStringLiteral("Recortar "); }
QString AppLocalizationsEs::cropSubtitle() const { return QStringLiteral("Quita márgenes de todas las páginas y ajusta el área visible."); }
QString AppLocalizationsEs::cropAction() const { return QStringLiteral("Recortar páginas"); }
QString AppLocalizationsEs::cropMargins() const { return QStringLiteral("Márgenes a quitar"); }
QString AppLocalizationsEs::cropTop() const { return QStringLiteral("Arriba"); }
QString AppLocalizationsEs::cropBottom() const { return QStringLiteral("Abajo"); }
QString AppLocalizationsEs::cropLeft() const { return QStringLiteral("Izquierda"); }
QString AppLocalizationsEs::cropRight() const { return QStringLiteral("Derecha"); }
QString AppLocalizationsEs::headerTitleA() const { return QStringLiteral("Encabezado y "); }
QString AppLocalizationsEs::headerTitleB() const { return QStringLiteral("pie"); }
QString AppLocalizationsEs::headerSubtitle() const { return QStringLiteral("Añade un texto arriba y abajo de cada página, con número de página."); }
QString AppLocalizationsEs::headerAction() const { return QStringLiteral("Añadir encabezado y pie"); }
QString AppLocalizationsEs::headerCard() const { return QStringLiteral("Encabezado"); }
QString AppLocalizationsEs::footerCard() const { return QStringLiteral("Pie de página"); }
// [n] and [total] are what the user has to type, so they are a contract with whatever replaces
// them on the page. Translate the sentence around them but leave the brackets and their content
// alone. They mean nothing to QString, whose markers start with a percent sign, so the text goes
// out unchanged.
QString AppLocalizationsEs::headerNote() const { return QStringLiteral("Usa [n] para el número de página y [total] para el total."); }
QString AppLocalizationsEs::headerHint() const { return QStringLiteral("Texto (puede quedar vacío)"); }
QString AppLocalizationsEs::grayTitleA() const { return QStringLiteral("Convertir a "); }
QString AppLocalizationsEs::grayTitleB() const { return QStringLiteral("grises"); }
QString AppLocalizationsEs::graySubtitle() const { return QStringLiteral("Pasa el documento a escala de grises, útil para imprimir."); }
QString AppLocalizationsEs::grayAction() const { return QStringLiteral("Convertir a grises"); }
// Warns of a real loss: each page is drawn again in grey, so its text can no longer be selected.
// flattenNote ends with the same sentence for the same reason. The warning has to stay as long as
// the tools work through images, since the user cannot undo this in the saved file.
QString AppLocalizationsEs::grayNote() const { return QStringLiteral("Cada página se vuelve a generar en grises. El texto deja de poder seleccionarse."); }
QString AppLocalizationsEs::redactTitleA() const { return QStringLiteral("Buscar y "); }
QString AppLocalizationsEs::redactTitleB() const { return QStringLiteral("tapar"); }
QString AppLocalizationsEs::redactSubtitle() const { return QStringLiteral("Busca palabras o números y los tapa de forma permanente."); }
QString AppLocalizationsEs::redactAction() const { return QStringLiteral("Buscar y tapar"); }
QString AppLocalizationsEs::redactCard() const { return QStringLiteral("Qué tapar"); }
// Shows two kinds of search term with a comma between them, which is the separator redactNote asks
// for. As the comma splits terms, it cannot be part of one, so keep the sample free of terms that
// contain it.
QString AppLocalizationsEs::redactHint() const { return QStringLiteral("Ej.: 12345678, Laura Gómez"); }
// Says three things the user must know beforehand: terms are split at commas, pages with a match
// are stored as images, and covered content cannot be brought back. Pages without a match are not
// said to change, so the loss of selectable text is limited to the others.
QString AppLocalizationsEs::redactNote() const { return QStringLiteral("Separa con comas. Las páginas con coincidencias se guardan como imagen y lo tapado no se puede recuperar."); }
QString AppLocalizationsEs::redactMatches(int matches) const { return QStringLiteral("%1 coincidencias tapadas.").arg(matches); }
// The answer for zero matches. redactMatches has no special case and would print "0 coincidencias
// tapadas.", which reads like a success, so the caller has to test for zero and come here instead.
QString AppLocalizationsEs::redactNotFound() const { return QStringLiteral("No se encontró ese texto en el documento."); }
QString AppLocalizationsEs::flattenTitleA() const { return QStringLiteral("Aplanar "); }
QString AppLocalizationsEs::flattenSubtitle() const { return QStringLiteral("Fija anotaciones, comentarios y formularios para que nadie pueda cambiarlos."); }
QString AppLocalizationsEs::flattenAction() const { return QStringLiteral("Aplanar PDF"); }
QString AppLocalizationsEs::flattenNote() const { return QStringLiteral("Cada página se convierte en imagen: lo que ves queda fijo. El texto deja de poder seleccionarse."); }
QString AppLocalizationsEs::blankTitleA() const { return QStringLiteral("Insertar páginas "); }
QString AppLocalizationsEs::blankTitleB() const { return QStringLiteral("en blanco"); }
// Lists the three places offered by blankAtStart, blankAtEnd and blankAfterPage. A fourth choice
// or a removed one has to be reflected in this sentence too.
QString AppLocalizationsEs::blankSubtitle() const { return QStringLiteral("Añade hojas vacías al inicio, al final o después de una página."); }
QString AppLocalizationsEs::blankAction() const { return QStringLiteral("Insertar páginas"); }
QString AppLocalizationsEs::blankWhere() const { return QStringLiteral("Dónde"); }
QString AppLocalizationsEs::blankAtStart() const { return QStringLiteral("Al inicio"); }
QString AppLocalizationsEs::blankAtEnd() const { return QStringLiteral("Al final"); }
QString AppLocalizationsEs::blankAfterPage() const { return QStringLiteral("Después de la página"); }
QString AppLocalizationsEs::blankAmount() const { return QStringLiteral("Cantidad"); }
QString AppLocalizationsEs::extractTitleA() const { return QStringLiteral("Extraer "); }
QString AppLocalizationsEs::extractTitleB() const { return QStringLiteral("texto"); }
QString AppLocalizationsEs::extractSubtitle() const { return QStringLiteral("Guarda todo el texto del PDF en un archivo .txt."); }
QString AppLocalizationsEs::extractAction() const { return QStringLiteral("Extraer texto"); }
// Says in advance what extractNoText says afterwards: a scan holds pictures of words and no text
// to take out. Both send the user to OCR, which is the name the tool has in the catalogue.
QString AppLocalizationsEs::extractNote() const { return QStringLiteral("Funciona con PDF que tienen texto seleccionable. Si es un escaneo, usa primero OCR."); }
QString AppLocalizationsEs::extractNoText() const { return QStringLiteral("Este PDF no tiene texto seleccionable. Prueba con la herramienta OCR."); }
QString AppLocalizationsEs::splitTitleA() const { return QStringLiteral("Dividir "); }
QString AppLocalizationsEs::splitSubtitle() const { return QStringLiteral("Separa un PDF por páginas o rangos, o extrae solo las páginas que necesitas."); }
QString AppLocalizationsEs::splitHow() const { return QStringLiteral("¿Cómo quieres dividirlo?"); }
QString AppLocalizationsEs::splitEachTitle() const { return QStringLiteral("Cada página en un archivo"); }
QString AppLocalizationsEs::splitEachSubtitle() const { return QStringLiteral("Un PDF por cada página del documento."); }
QString AppLocalizationsEs::splitRangesTitle() const { return QStringLiteral("Por rangos"); }
// In "7-." the hyphen belongs to the open range, from page 7 to the end, and the full stop closes
// the sentence. splitRangesHint shows the same sample without the stop, so it is the one that can
// be typed as it stands.
QString AppLocalizationsEs::splitRangesSubtitle() const { return QStringLiteral("Un PDF por cada rango, por ejemplo 1-3, 4-6, 7-."); }
QString AppLocalizationsEs::splitExtractTitle() const { return QStringLiteral("Extraer páginas"); }
// Contrast with the ranges option: there "1-3, 5" would give two files, here the same input gives
// one file with pages 1, 2, 3 and 5. The words "un solo PDF" carry that difference and should
// survive rewording.
QString AppLocalizationsEs::splitExtractSubtitle() const { return QStringLiteral("Un solo PDF con las páginas que elijas."); }
QString AppLocalizationsEs::splitRangesHint() const { return QStringLiteral("Ej.: 1-3, 4-6, 7-"); }
QString AppLocalizationsEs::splitExtractHint() const { return QStringLiteral("Ej.: 1, 3, 5-7"); }
// Adds the valid limits to the complaint: for a 12-page file it reads "Usa números entre 1 y 12".
// The sample "1-3, 5" is fixed and is not checked against the page count, so for a two-page file
// it goes beyond the limit just given.
QString AppLocalizationsEs::splitInvalid(int pageCount) const { return QStringLiteral("Rango no válido. Usa números entre 1 y %1, por ejemplo 1-3, 5.").arg(pageCount); }
// In this mode the number of files equals the number of pages, one per page, so the page count is
// passed directly: 12 gives "Dividir en 12 archivos". For ranges the number of files is a
// different figure, and splitCreate is the text that takes it.
QString AppLocalizationsEs::splitEachAction(int pageCount) const { return QStringLiteral("Dividir en %1 archivos").arg(pageCount); }
// The argument counts files to be written, not pages: the ranges "1-3, 4-6, 7-" make three, hence
// "Crear 3 archivos". The singular is a finished literal with no marker and gets no arg() call;
// calling arg() on it would log a warning and add nothing.
QString AppLocalizationsEs::splitCreate(int files) const { return files == 1 ? QStringLiteral("Crear 1 archivo") : QStringLiteral("Crear %1 archivos").arg(files); }
// Reports afterwards what splitCreate announced before, with the same rule for one and many. The
// count should be that of files really written, so after a partial run it can be lower than the
// number on the button. convFilesSaved produces the same texts for images.
QString AppLocalizationsEs::splitSaved(int files) const { return files == 1 ? QStringLiteral("1 archivo guardado") : QStringLiteral("%1 archivos guardados").arg(files); }
QString AppLocalizationsEs::toolCancel() const { return QStringLiteral("Cancelar"); }
QString AppLocalizationsEs::toolCancelled() const { return QStringLiteral("Operación cancelada."); }

// --- Tools with their own screens ---
QString AppLocalizationsEs::imagesTitleA() const { return QStringLiteral("PDF a "); }
QString AppLocalizationsEs::imagesTitleB() const { return QStringLiteral("imágenes"); }
QString AppLocalizationsEs::imagesSubtitle() const { return QStringLiteral("Convierte las páginas de un PDF en imágenes PNG o JPG."); }
QString AppLocalizationsEs::imagesResolution() const { return QStringLiteral("Resolución"); }
// Index 0 is low, 1 is standard, and whatever else arrives, negatives included, is called high; a
// fourth level would silently share that label. "ppp" is the Spanish form of dpi. As PDF units are
// 72 to the inch, the three figures stand for scales of 1, 2 and 3. They are part of the text, so
// a change of the export scale does not update them.
QString AppLocalizationsEs::imagesResolutionLabel(int i) const { return i == 0 ? QStringLiteral("Baja · 72 ppp") : i == 1 ? QStringLiteral("Estándar · 144 ppp") : QStringLiteral("Alta · 216 ppp"); }
QString AppLocalizationsEs::imagesAllPages() const { return QStringLiteral("Todas las páginas"); }
QString AppLocalizationsEs::imagesChoosePages() const { return QStringLiteral("Elegir páginas"); }
// The number of images is the number of pages chosen, as each page becomes one picture. The two
// forms cannot be made by adding an ending, because the plural also gains an accent: "1 imagen"
// but "3 imágenes". With nothing chosen it reads "Exportar 0 imágenes".
QString AppLocalizationsEs::imagesExport(int n) const { return n == 1 ? QStringLiteral("Exportar 1 imagen") : QStringLiteral("Exportar %1 imágenes").arg(n); }
QString AppLocalizationsEs::organizeTitleA() const { return QStringLiteral("Organizar "); }
QString AppLocalizationsEs::organizeSubtitle() const { return QStringLiteral("Reordena arrastrando, gira o elimina páginas y guarda un PDF nuevo."); }
QString AppLocalizationsEs::organizeDragHint() const { return QStringLiteral("Arrastra una página sobre otra para cambiar el orden."); }
// The counterpart of deleteEveryPage for the screen where pages are removed one at a time: the
// last remaining page has to stay. organizeResultCount would print "0 páginas en el resultado"
// without objecting, so the limit is not enforced by the texts.
QString AppLocalizationsEs::organizeNoPagesLeft() const { return QStringLiteral("El PDF no puede quedarse sin páginas."); }
// Counts the pages the new file will have, after removals, and not those of the document that was
// opened. It is meant to be asked for again after each change: deleting two of ten pages takes it
// from "10 páginas" to "8 páginas en el resultado".
QString AppLocalizationsEs::organizeResultCount(int n) const { return n == 1 ? QStringLiteral("1 página en el resultado") : QStringLiteral("%1 páginas en el resultado").arg(n); }
QString AppLocalizationsEs::organizeSave() const { return QStringLiteral("Guardar PDF organizado"); }
QString AppLocalizationsEs::organizeRotateAll() const { return QStringLiteral("Girar todas"); }
QString AppLocalizationsEs::organizeReset() const { return QStringLiteral("Restablecer"); }
QString AppLocalizationsEs::organizeDeletePage() const { return QStringLiteral("Eliminar página"); }
// Here the number sits inside parentheses within a finished sentence, with the full stop after
// them. Use the count at the time of saving; if the user goes on editing meanwhile, a later count
// would not describe the file on disk.
QString AppLocalizationsEs::organizeSaved(int n) const { return n == 1 ? QStringLiteral("PDF guardado (1 página).") : QStringLiteral("PDF guardado (%1 páginas).").arg(n); }
QString AppLocalizationsEs::compareTitleA() const { return QStringLiteral("Comparar "); }
QString AppLocalizationsEs::compareSubtitle() const { return QStringLiteral("Mira qué cambió entre dos versiones de un documento."); }
QString AppLocalizationsEs::compareOriginal() const { return QStringLiteral("Original"); }
QString AppLocalizationsEs::compareNewVersion() const { return QStringLiteral("Nueva versión"); }
QString AppLocalizationsEs::compareTapToChoose() const { return QStringLiteral("Toca para elegir"); }
QString AppLocalizationsEs::compareAction() const { return QStringLiteral("Comparar"); }
QString AppLocalizationsEs::compareNoDifferences() const { return QStringLiteral("No se encontraron diferencias."); }
// changed comes first and total second, as in (3, 10) for "3 de 10 páginas tienen cambios." With
// no changes it would say "0 de 10", while compareNoDifferences says it plainly, so check for zero
// before calling.
QString AppLocalizationsEs::compareSummary(int changed, int total) const { return QStringLiteral("%1 de %2 páginas tienen cambios.").arg(changed).arg(total); }
QString AppLocalizationsEs::comparePage(int page) const { return QStringLiteral("Página %1").arg(page); }
QString AppLocalizationsEs::compareOnlyInOne() const { return QStringLiteral("Solo existe en un archivo"); }
// The marker is directly followed by a real percent sign. QString takes "%1" as the marker, and
// the second "%" has no digit behind it, so it stays: "12,5" gives "12,5% cambió". The argument is
// a string because the caller decides the rounding and the decimal comma; it must not carry a
// percent sign of its own, or two would appear.
QString AppLocalizationsEs::compareChangedShare(const QString& percent) const { return QStringLiteral("%1% cambió").arg(percent); }
QString AppLocalizationsEs::convertTitleA() const { return QStringLiteral("Convertir "); }
QString AppLocalizationsEs::convertSubtitle() const { return QStringLiteral("Pasa el contenido de un PDF a Word, PowerPoint o texto plano."); }
// The index fixes the formats: 0 Word, 1 Excel, 2 PowerPoint, 3 text, 4 Markdown, and anything
// else images. This numbering is shared with convertChoiceDescription and convertNoTextLayer, so
// inserting a format in the middle means renumbering all three. As images are the fallback, an
// index out of range shows a plausible but wrong label instead of nothing.
QString AppLocalizationsEs::convertChoiceTitle(int i) const { return i == 0 ? QStringLiteral("Word (.docx)") : i == 1 ? QStringLiteral("Excel (.xlsx)") : i == 2 ? QStringLiteral("PowerPoint (.pptx)") : i == 3 ? QStringLiteral("Texto (.txt)") : i == 4 ? QStringLiteral("Markdown (.md)") : QStringLiteral("Imágenes (JPG, PNG)"); }
// Must answer for the same format as convertChoiceTitle at the same index: 2 is PowerPoint there,
// and here it promises one slide per page with the page as a picture. The texts state how much
// survives, such as simple tables for Excel and bare text for 3, and so have to follow what each
// conversion delivers.
QString AppLocalizationsEs::convertChoiceDescription(int i) const { return i == 0 ? QStringLiteral("El texto del documento, párrafo por párrafo") : i == 1 ? QStringLiteral("Tablas simples, por líneas") : i == 2 ? QStringLiteral("Una diapositiva por página, con la página como imagen") : i == 3 ? QStringLiteral("Solo el texto, sin formato") : i == 4 ? QStringLiteral("Texto con títulos y listas básicos") : QStringLiteral("Una imagen por página"); }
QString AppLocalizationsEs::convertLayoutNote() const { return QStringLiteral("El diseño puede variar: se conserva el texto, pero no tablas, columnas ni tipografías."); }
QString AppLocalizationsEs::convertButton() const { return QStringLiteral("Convertir"); }
QString AppLocalizationsEs::convertSaved() const { return QStringLiteral("Archivo convertido guardado."); }
// The inner choice supplies the format's name, which arg() then puts into the sentence: 3 gives
// "Para convertirlo a texto plano primero haría falta OCR." Names are short here, without the
// extension that convertChoiceTitle adds. The tests come in a different order from the other two
// methods but use the same numbers. Index 0 has no test of its own and reaches "Word" through the
// fallback, as does any unknown index.
QString AppLocalizationsEs::convertNoTextLayer(int i) const { return QStringLiteral("Este PDF no tiene capa de texto (parece escaneado). Para convertirlo a %1 primero haría falta OCR.").arg(i == 1 ? QStringLiteral("Excel") : i == 3 ? QStringLiteral("texto plano") : i == 4 ? QStringLiteral("Markdown") : i == 2 ? QStringLiteral("PowerPoint") : QStringLiteral("Word")); }
QString AppLocalizationsEs::convertSheetTitle() const { return QStringLiteral("¿En qué formato quieres exportar?"); }
QString AppLocalizationsEs::convertSheetLine() const { return QStringLiteral("Elige el formato; podrás cambiarlo después."); }
QString AppLocalizationsEs::compressTitleA() const { return QStringLiteral("Comprimir "); }
// Explains which pages are affected: heavy ones are encoded again, and the others keep their text.
// That is the background for compressReplaced, whose count can be far below the page total without
// anything having failed.
QString AppLocalizationsEs::compressSubtitle() const { return QStringLiteral("Reduce el peso de un PDF. Solo se vuelven a codificar las páginas que pesan mucho; el texto de las demás se conserva."); }
QString AppLocalizationsEs::compressLevelCard() const { return QStringLiteral("Nivel"); }
// The list is built for this one call and value(i) copies the entry out, so the result outlives
// the list. Level 0 favours quality and 2 favours small size. value() also accepts an index out of
// range and returns an empty string, where operator[] would break the program; a bad level
// therefore shows as a blank label.
QString AppLocalizationsEs::compressLevelTitle(int i) const { return QStringList{QStringLiteral("Alta calidad"), QStringLiteral("Equilibrado"), QStringLiteral("Máxima compresión")}.value(i); }
// Runs in step with compressLevelTitle: the entry at an index describes the title at the same
// index, so 1 is "Equilibrado" there and the middle ground between weight and sharpness here.
// Reordering one list without the other would leave the user with a description of a different
// level.
QString AppLocalizationsEs::compressLevelSubtitle(int i) const { return QStringList{QStringLiteral("Menos reducción, imagen casi igual"), QStringLiteral("Buen punto medio entre peso y nitidez"), QStringLiteral("El menor peso posible")}.value(i); }
QString AppLocalizationsEs::compressResult() const { return QStringLiteral("Resultado"); }
QString AppLocalizationsEs::compressBefore() const { return QStringLiteral("Antes"); }
QString AppLocalizationsEs::compressAfter() const { return QStringLiteral("Después"); }
// An outcome and not an error: no smaller file could be made without losing quality. It takes the
// place of the saving, since compressYouSave has no special case and would announce "Ahorras 0 %".
QString AppLocalizationsEs::compressAlreadyOptimized() const { return QStringLiteral("Este PDF ya está optimizado: no se pudo reducir más sin perder calidad."); }
// p is the share saved, not the share left: from 10 MB to 4 MB is 60, giving "Ahorras 60 %". The
// last percent sign has no digit after it, so arg() leaves it alone. A file that grew would give a
// negative figure behind "Ahorras", so rule that case out before the call.
QString AppLocalizationsEs::compressYouSave(int p) const { return QStringLiteral("Ahorras %1 %").arg(p); }
// Three forms, since Spanish wants a word for none. In the singular the 1 is part of the text, so
// its lone %1 is the total: (1, 10) gives "1 página recomprimida de 10." In the plural %1 is n and
// %2 the total: (3, 10) gives "3 páginas recomprimidas de 10." Moving a marker from one form to
// the other would therefore print the wrong number.
QString AppLocalizationsEs::compressReplaced(int n, int count) const { return n == 0 ? QStringLiteral("Ninguna página necesitó recomprimirse.") : n == 1 ? QStringLiteral("1 página recomprimida de %1.").arg(count) : QStringLiteral("%1 páginas recomprimidas de %2.").arg(n).arg(count); }
QString AppLocalizationsEs::compressAction() const { return QStringLiteral("Comprimir PDF"); }
QString AppLocalizationsEs::compressSave() const { return QStringLiteral("Guardar PDF comprimido"); }
QString AppLocalizationsEs::mergeTitleA() const { return QStringLiteral("Unir "); }
QString AppLocalizationsEs::mergeSubtitle() const { return QStringLiteral("Combina varios PDF en un solo documento. Arrastra las filas para cambiar el orden."); }
QString AppLocalizationsEs::mergeAddPdf() const { return QStringLiteral("Agregar PDF"); }
QString AppLocalizationsEs::mergeDropTitle() const { return QStringLiteral("Arrastra tus PDF aquí o toca para elegirlos"); }
QString AppLocalizationsEs::mergeDropSubtitle() const { return QStringLiteral("Aún no has elegido PDF."); }
QString AppLocalizationsEs::mergeChooseFiles() const { return QStringLiteral("Elegir archivos"); }
// Labels one file in the list, so it counts that file's pages and not the sum over all of them,
// which is what mergeStatus shows. A file of one page reads "1 página", one of eight "8 páginas".
QString AppLocalizationsEs::mergePageCount(int n) const { return n == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(n); }
QString AppLocalizationsEs::mergeRemove() const { return QStringLiteral("Quitar"); }
// Two different totals in fixed order, files and then pages: three files with 12 pages altogether
// give "3 PDF · 12 páginas". The sum is made by the caller and has to be renewed when a file is
// added or removed.
QString AppLocalizationsEs::mergeStatus(int n, int pages) const { return QStringLiteral("%1 PDF · %2 páginas").arg(n).arg(pages); }
// The lower limit of two lives in this sentence and not in mergeAction, which will happily label a
// button for one file or none. The button's text is therefore no sign that merging can go ahead.
QString AppLocalizationsEs::mergeNeedTwo() const { return QStringLiteral("Agrega al menos dos PDF para unirlos."); }
// Both branches give the same pattern, as "PDF" does not change in the plural here: 1 gives "Unir
// 1 PDF" and 4 gives "Unir 4 PDF". The number is that of files, while mergeSaved afterwards
// reports pages.
QString AppLocalizationsEs::mergeAction(int n) const { return n == 1 ? QStringLiteral("Unir 1 PDF") : QStringLiteral("Unir %1 PDF").arg(n); }
// Reports the page total of the finished document, so the figure should agree with the second
// number of mergeStatus as it stood before merging: files of 5 and 7 pages give "PDF unido
// guardado (12 páginas)."
QString AppLocalizationsEs::mergeSaved(int pages) const { return QStringLiteral("PDF unido guardado (%1 páginas).").arg(pages); }
QString AppLocalizationsEs::protectTitleA() const { return QStringLiteral("Proteger con "); }
QString AppLocalizationsEs::protectTitleB() const { return QStringLiteral("contraseña"); }
// Names the cipher and key length to the user, so it is a technical statement that must change
// together with the encryption in use. protectNotLatin1 depends on the same choice, because the
// accepted characters come from that scheme.
QString AppLocalizationsEs::protectSubtitle() const { return QStringLiteral("Crea una copia que pide una contraseña para abrirse (cifrado AES de 128 bits)."); }
QString AppLocalizationsEs::protectPassword() const { return QStringLiteral("Contraseña"); }
QString AppLocalizationsEs::protectRepeat() const { return QStringLiteral("Repite la contraseña"); }
// The limit of four is written into the sentence. It concerns the password of a document and has
// nothing to do with the six characters asked of an account in accountWeakPassword, so the two may
// differ and change separately.
QString AppLocalizationsEs::protectTooShort() const { return QStringLiteral("Usa al menos 4 caracteres."); }
QString AppLocalizationsEs::protectMismatch() const { return QStringLiteral("Las contraseñas no coinciden."); }
// PDF encryption with a 128-bit key turns the password into single bytes from a Western character
// set, so a letter outside it has no representation there, for instance a Cyrillic one. Refusing
// it early, with this explanation, spares the user a file that readers would not open with the
// password as typed.
QString AppLocalizationsEs::protectNotLatin1() const { return QStringLiteral("Usa solo letras, cifras y símbolos de los idiomas de Europa occidental: los lectores de PDF no aceptan otros caracteres en esta contraseña."); }
// Resolution of the page pictures in the protected copy. The figure differs from the 144 that
// imagesResolutionLabel also calls standard; they are separate settings, so do not merge the
// texts. It is fixed wording and does not follow the value used when drawing.
QString AppLocalizationsEs::protectStandard() const { return QStringLiteral("Estándar (150 ppp)"); }
QString AppLocalizationsEs::protectHigh() const { return QStringLiteral("Alta (216 ppp)"); }
// Gives the reason as well as the effect: pages are stored as pictures so that they can be
// encrypted, and the copy therefore has no text to select or search. The source document is not
// what is described here, just the protected copy.
QString AppLocalizationsEs::protectImagesNote() const { return QStringLiteral("Las páginas se guardan como imagen para poder cifrarlas: la copia protegida no tendrá texto seleccionable ni buscable."); }
QString AppLocalizationsEs::protectForgetNote() const { return QStringLiteral("Si olvidas la contraseña no hay forma de recuperar el archivo."); }
QString AppLocalizationsEs::protectButton() const { return QStringLiteral("Proteger PDF"); }
// Unlike toolProcessing it says "Exportando", but the numbers work the same way: (4, 20) gives
// "Exportando 4 de 20…". The total should stay fixed during a run, or the progress appears to
// jump.
QString AppLocalizationsEs::protectExporting(int done, int total) const { return QStringLiteral("Exportando %1 de %2…").arg(done).arg(total); }
QString AppLocalizationsEs::protectSaved() const { return QStringLiteral("Copia protegida guardada."); }
QString AppLocalizationsEs::unlockTitleA() const { return QStringLiteral("Quitar "); }
QString AppLocalizationsEs::unlockSubtitle() const { return QStringLiteral("Guarda una copia del PDF sin contraseña. Necesitas conocer la contraseña actual."); }
QString AppLocalizationsEs::unlockWrong() const { return QStringLiteral("Contraseña incorrecta. Inténtalo de nuevo."); }
QString AppLocalizationsEs::unlockNote() const { return QStringLiteral("La contraseña se usa solo en tu dispositivo y no se guarda."); }
// Answers the case where there is nothing to remove. It should be told apart from unlockWrong: a
// file without a password is not a failed attempt, and asking again would lead nowhere.
QString AppLocalizationsEs::unlockNoPassword() const { return QStringLiteral("Este PDF no tiene contraseña: no hace falta quitarla."); }
QString AppLocalizationsEs::unlockButton() const { return QStringLiteral("Quitar contraseña"); }
QString AppLocalizationsEs::unlockSaved() const { return QStringLiteral("Copia sin contraseña guardada."); }

// --- Page editor ---
QString AppLocalizationsEs::editorOpening() const { return QStringLiteral("Abriendo documento…"); }
// Word for word the same as viewerOpenError. It offers two possible causes, damage and protection,
// and leaves open which applies, so it suits a failure whose reason is not known.
QString AppLocalizationsEs::editorOpenFailed() const { return QStringLiteral("No se pudo abrir este PDF. Puede estar dañado o protegido."); }
// For a save request while the page is untouched. Without it the user would get a new file equal
// to the old one, or no reaction at all; the word "aún" makes clear that saving becomes possible
// after a change.
QString AppLocalizationsEs::editorNothingToSave() const { return QStringLiteral("Aún no hay cambios que guardar."); }
QString AppLocalizationsEs::editorSavedMessage() const { return QStringLiteral("PDF editado guardado."); }
QString AppLocalizationsEs::editorClose() const { return QStringLiteral("Cerrar"); }
QString AppLocalizationsEs::editorTitleLead() const { return QStringLiteral("Editar "); }
QString AppLocalizationsEs::editorToolSelect() const { return QStringLiteral("Seleccionar"); }
QString AppLocalizationsEs::editorToolEditText() const { return QStringLiteral("Editar texto"); }
QString AppLocalizationsEs::editorToolText() const { return QStringLiteral("Agregar texto"); }
QString AppLocalizationsEs::editorToolHighlight() const { return QStringLiteral("Resaltar"); }
QString AppLocalizationsEs::editorToolInk() const { return QStringLiteral("Dibujar"); }
QString AppLocalizationsEs::editorToolRect() const { return QStringLiteral("Rectángulo"); }
QString AppLocalizationsEs::editorToolEllipse() const { return QStringLiteral("Elipse"); }
QString AppLocalizationsEs::editorToolLine() const { return QStringLiteral("Línea"); }
QString AppLocalizationsEs::editorToolArrow() const { return QStringLiteral("Flecha"); }
QString AppLocalizationsEs::editorToolUnderline() const { return QStringLiteral("Subrayar"); }
QString AppLocalizationsEs::editorToolStrikeout() const { return QStringLiteral("Tachar"); }
QString AppLocalizationsEs::editorToolStamp() const { return QStringLiteral("Sello"); }
QString AppLocalizationsEs::editorToolNote() const { return QStringLiteral("Nota"); }
// "Borrador" means the rubber here and a draft in editorStampDraft. The two share a Spanish word
// by accident, so a translation aid that merges equal texts would be wrong for other languages;
// keep the methods apart.
QString AppLocalizationsEs::editorToolEraser() const { return QStringLiteral("Borrador"); }
QString AppLocalizationsEs::editorToolRedact() const { return QStringLiteral("Tapar"); }
QString AppLocalizationsEs::editorToolSignature() const { return QStringLiteral("Firma"); }
QString AppLocalizationsEs::editorToolImage() const { return QStringLiteral("Imagen"); }
QString AppLocalizationsEs::editorColor() const { return QStringLiteral("Color"); }
QString AppLocalizationsEs::editorThickness() const { return QStringLiteral("Grosor"); }
QString AppLocalizationsEs::editorTextSmall() const { return QStringLiteral("Pequeño"); }
QString AppLocalizationsEs::editorTextMedium() const { return QStringLiteral("Mediano"); }
QString AppLocalizationsEs::editorTextLarge() const { return QStringLiteral("Grande"); }
QString AppLocalizationsEs::editorUploadImage() const { return QStringLiteral("Subir imagen"); }
QString AppLocalizationsEs::editorChangeSignature() const { return QStringLiteral("Cambiar firma"); }
QString AppLocalizationsEs::editorImageWidth() const { return QStringLiteral("Tamaño de la imagen"); }
QString AppLocalizationsEs::editorPreviousPage() const { return QStringLiteral("Página anterior"); }
QString AppLocalizationsEs::editorNextPage() const { return QStringLiteral("Página siguiente"); }
// Same pattern and same rule as viewerPageOf: page is shown as passed, so a zero-based index needs
// one added, and (1, 1) gives "Página 1 de 1". An empty document would read "Página 1 de 0" if
// nothing checks for it first.
QString AppLocalizationsEs::editorPageOf(int page, int count) const { return QStringLiteral("Página %1 de %2").arg(page).arg(count); }
QString AppLocalizationsEs::editorZoomOut() const { return QStringLiteral("Alejar"); }
QString AppLocalizationsEs::editorZoomIn() const { return QStringLiteral("Acercar"); }
QString AppLocalizationsEs::editorUndo() const { return QStringLiteral("Deshacer"); }
QString AppLocalizationsEs::editorRedo() const { return QStringLiteral("Rehacer"); }
QString AppLocalizationsEs::editorDelete() const { return QStringLiteral("Eliminar"); }
QString AppLocalizationsEs::editorSave() const { return QStringLiteral("Guardar PDF editado"); }
QString AppLocalizationsEs::editorSaving() const { return QStringLiteral("Aplicando cambios…"); }
// Tells the user that covering in black takes the content out of the file and does more than paint
// over it. This is what sets the tool apart from drawing a filled rectangle, and the sentence is
// true only while saving works that way.
QString AppLocalizationsEs::editorRedactNotice() const { return QStringLiteral("Lo que tapes con negro se elimina de verdad del archivo."); }
// Separates pages that were edited from those that were not: the former become pictures and lose
// selectable text, the latter stay as they are. In a ten-page file with one edited page, nine
// therefore keep their text.
QString AppLocalizationsEs::editorImageNotice() const { return QStringLiteral("Las páginas que edites se guardan como imagen: dejan de tener texto seleccionable. El resto del documento no cambia."); }
QString AppLocalizationsEs::editorLeaveTitle() const { return QStringLiteral("¿Salir sin guardar?"); }
QString AppLocalizationsEs::editorLeaveText() const { return QStringLiteral("Perderás los cambios que no hayas guardado."); }
QString AppLocalizationsEs::editorCancel() const { return QStringLiteral("Cancelar"); }
QString AppLocalizationsEs::editorLeave() const { return QStringLiteral("Salir"); }
QString AppLocalizationsEs::editorAddTextTitle() const { return QStringLiteral("Agregar texto"); }
QString AppLocalizationsEs::editorAddTextHint() const { return QStringLiteral("Escribe el texto"); }
QString AppLocalizationsEs::editorDialogDone() const { return QStringLiteral("Listo"); }
QString AppLocalizationsEs::editorNoteTitle() const { return QStringLiteral("Nota adhesiva"); }
QString AppLocalizationsEs::editorNoteHint() const { return QStringLiteral("Escribe tu nota"); }
// The six stamp texts are stored in capitals, because that is how they are meant to look; no case
// conversion happens here. They may end up on a page of the document and not just on a button, so
// a change of wording does not reach stamps already placed in saved files.
QString AppLocalizationsEs::editorStampApproved() const { return QStringLiteral("APROBADO"); }
QString AppLocalizationsEs::editorStampDraft() const { return QStringLiteral("BORRADOR"); }
QString AppLocalizationsEs::editorStampConfidential() const { return QStringLiteral("CONFIDENCIAL"); }
QString AppLocalizationsEs::editorStampPaid() const { return QStringLiteral("PAGADO"); }
QString AppLocalizationsEs::editorStampCopy() const { return QStringLiteral("COPIA"); }
QString AppLocalizationsEs::editorStampRejected() const { return QStringLiteral("RECHAZADO"); }
QString AppLocalizationsEs::editorSignatureTitle() const { return QStringLiteral("Tu firma"); }
QString AppLocalizationsEs::editorSignatureHint() const { return QStringLiteral("Dibuja tu firma aquí"); }
QString AppLocalizationsEs::editorSignatureClear() const { return QStringLiteral("Borrar"); }
QString AppLocalizationsEs::editorSignatureUse() const { return QStringLiteral("Usar firma"); }
QString AppLocalizationsEs::editorPick() const { return QStringLiteral("Elegir:"); }
// Word, line and paragraph are the sizes of text that one pick takes in, from small to large,
// introduced by editorPick with its colon. "Línea" here is a line of text, while editorToolLine
// has the same word for a drawn line.
QString AppLocalizationsEs::editorLevelWord() const { return QStringLiteral("Palabra"); }
QString AppLocalizationsEs::editorLevelLine() const { return QStringLiteral("Línea"); }
QString AppLocalizationsEs::editorLevelParagraph() const { return QStringLiteral("Párrafo"); }
// Explains why nothing can be picked on a page and gives two ways on: adding text over it, or
// recognising the scan. "Agregar texto" is quoted from editorToolText, so renaming that tool calls
// for a change here.
QString AppLocalizationsEs::editorNoEditableText() const { return QStringLiteral("Esta página no tiene texto editable (puede ser un escaneo). Usa Agregar texto o OCR."); }
QString AppLocalizationsEs::editorTapToEdit() const { return QStringLiteral("Toca un texto marcado en azul para cambiarlo."); }
QString AppLocalizationsEs::editorEditTextHint() const { return QStringLiteral("Editar texto"); }
QString AppLocalizationsEs::editorSmallerText() const { return QStringLiteral("Letra más pequeña"); }
QString AppLocalizationsEs::editorBiggerText() const { return QStringLiteral("Letra más grande"); }
QString AppLocalizationsEs::editorBold() const { return QStringLiteral("Negrita"); }
QString AppLocalizationsEs::editorOriginalColor() const { return QStringLiteral("Color original"); }
QString AppLocalizationsEs::editorRestore() const { return QStringLiteral("Restaurar"); }
// "Hecho" closes the editing of existing text, whereas editorDialogDone closes a dialog with
// "Listo". They are different controls with different wording, which a search for a single "done"
// text would miss.
QString AppLocalizationsEs::editorEditDone() const { return QStringLiteral("Hecho"); }
QString AppLocalizationsEs::editorDragToMove() const { return QStringLiteral("Arrastra el texto sobre la página para moverlo."); }
QString AppLocalizationsEs::editorStartSignTitle() const { return QStringLiteral("Firmar PDF"); }
QString AppLocalizationsEs::editorStartSignSubtitle() const { return QStringLiteral("Firma digital"); }
QString AppLocalizationsEs::editorStartCoverTitle() const { return QStringLiteral("Tapar"); }
QString AppLocalizationsEs::editorStartCoverSubtitle() const { return QStringLiteral("Elimina contenido para siempre"); }
QString AppLocalizationsEs::editorStartEditTitle() const { return QStringLiteral("Editar PDF"); }
QString AppLocalizationsEs::editorStartEditSubtitle() const { return QStringLiteral("Modifica texto, imágenes y más"); }
QString AppLocalizationsEs::editorOpenPdf() const { return QStringLiteral("Abrir PDF"); }


// --- Images and scanning ---
QString AppLocalizationsEs::convTitleA() const { return QStringLiteral("Convertidor de "); }
// Capitalised, unlike imagesTitleB, which has "imágenes" in lower case. Together with convTitleA,
// which brings the space between them, it reads "Convertidor de Imágenes".
QString AppLocalizationsEs::convTitleB() const { return QStringLiteral("Imágenes"); }
QString AppLocalizationsEs::convSubtitle() const { return QStringLiteral("Convierte, optimiza y transforma tus imágenes en múltiples formatos de forma rápida y profesional."); }
QString AppLocalizationsEs::convAddMore() const { return QStringLiteral("Agregar más"); }
// The lambda runs at once and captures i by reference, which is harmless as it ends before the
// method does. It builds the list and hands back a copy of one entry: 0 convert, 1 resize, 2
// compress, 3 edit. An index outside 0 to 3 gives an empty string, so a new mode needs an entry
// here and in convModeSubtitle, or its tile stays blank.
QString AppLocalizationsEs::convModeTitle(int i) const { return [&] { const QStringList texts{QStringLiteral("Convertir"), QStringLiteral("Redimensionar"), QStringLiteral("Comprimir"), QStringLiteral("Editar")}; return texts.value(i); }(); }
// Entry by entry the companion of convModeTitle: index 2 is "Comprimir" there and "Reduce el peso"
// here. The link between them is nothing but the position, and the compiler does not notice if one
// list is longer than the other.
QString AppLocalizationsEs::convModeSubtitle(int i) const { return [&] { const QStringList texts{QStringLiteral("A múltiples formatos"), QStringLiteral("Ajusta el tamaño"), QStringLiteral("Reduce el peso"), QStringLiteral("Recorta y ajusta")}; return texts.value(i); }(); }
QString AppLocalizationsEs::convDropTitle() const { return QStringLiteral("Arrastra tus imágenes aquí o toca para elegirlas"); }
QString AppLocalizationsEs::convDropSubtitle() const { return QStringLiteral("Aún no has elegido imágenes."); }
QString AppLocalizationsEs::convChooseImages() const { return QStringLiteral("Elegir imágenes"); }
// Two words change with the number, noun and participle: "1 imagen seleccionada", "3 imágenes
// seleccionadas". That is why the whole phrase is stored twice instead of joining a number to a
// common ending. For zero, convDropSubtitle is the more natural text.
QString AppLocalizationsEs::convSelected(int n) const { return n == 1 ? QStringLiteral("1 imagen seleccionada") : QStringLiteral("%1 imágenes seleccionadas").arg(n); }
QString AppLocalizationsEs::convClearAll() const { return QStringLiteral("Limpiar todo"); }
QString AppLocalizationsEs::convResult() const { return QStringLiteral("Resultado"); }
// d is the size of the change without a sign: from 100 KB to 70 KB is 30, giving "30 % menos". The
// direction is in the word, so a negative d would say the opposite twice over. The caller picks
// this method or convLarger by comparing the two sizes.
QString AppLocalizationsEs::convSmaller(int d) const { return QStringLiteral("%1 % menos").arg(d); }
// Used when the result outgrew the source, which can happen when a small compressed picture is
// turned into a lossless format. d is measured as for convSmaller: from 100 KB to 130 KB gives "30
// % más".
QString AppLocalizationsEs::convLarger(int d) const { return QStringLiteral("%1 % más").arg(d); }
QString AppLocalizationsEs::convEdit() const { return QStringLiteral("Editar"); }
QString AppLocalizationsEs::convCrop() const { return QStringLiteral("Recortar"); }
QString AppLocalizationsEs::convRemove() const { return QStringLiteral("Quitar"); }
QString AppLocalizationsEs::convEditImage() const { return QStringLiteral("Editar imagen"); }
QString AppLocalizationsEs::convCropTitle() const { return QStringLiteral("Recortar al centro"); }
QString AppLocalizationsEs::convRotateLeft() const { return QStringLiteral("90° a la izquierda"); }
QString AppLocalizationsEs::convRotateRight() const { return QStringLiteral("90° a la derecha"); }
QString AppLocalizationsEs::convFlipH() const { return QStringLiteral("Voltear horizontalmente"); }
QString AppLocalizationsEs::convFlipV() const { return QStringLiteral("Voltear verticalmente"); }
QString AppLocalizationsEs::convSquare() const { return QStringLiteral("Cuadrado 1:1"); }
QString AppLocalizationsEs::convPresets() const { return QStringLiteral("Preajustes"); }
// Goes from best quality at 0, through balanced at 1, to smallest file at 2, the same direction as
// compressLevelTitle but with other words at both ends. An index outside that range yields an
// empty text and no failure.
QString AppLocalizationsEs::convPreset(int i) const { return [&] { const QStringList texts{QStringLiteral("Máxima calidad"), QStringLiteral("Equilibrado"), QStringLiteral("Menor tamaño")}; return texts.value(i); }(); }
QString AppLocalizationsEs::convOutputFormat() const { return QStringLiteral("Formato de salida"); }
QString AppLocalizationsEs::convHeicSvgSoon() const { return QStringLiteral("HEIC y SVG como salida llegarán pronto."); }
// The format's name opens the sentence, so pass it as it should appear, for example "JPG" for "JPG
// no admite transparencia: se rellena con blanco." The filling colour is stated as white and has
// to match what is done to transparent areas.
QString AppLocalizationsEs::convNoTransparency(const QString& format) const { return QStringLiteral("%1 no admite transparencia: se rellena con blanco.").arg(format); }
QString AppLocalizationsEs::convImageQuality() const { return QStringLiteral("Calidad de imagen"); }
QString AppLocalizationsEs::convOutputSize() const { return QStringLiteral("Tamaño de salida"); }
QString AppLocalizationsEs::convKeepSize() const { return QStringLiteral("Mantener tamaño original"); }
// p is the share that remains, the opposite view from convSmaller: 70 gives "70 % del tamaño", and
// 100 means no change. Mixing up the two figures would turn a reduction by 30 into one down to 30.
QString AppLocalizationsEs::convPercentOfSize(int p) const { return QStringLiteral("%1 % del tamaño").arg(p); }
QString AppLocalizationsEs::convMoreOptions() const { return QStringLiteral("Más opciones"); }
QString AppLocalizationsEs::convKeepExif() const { return QStringLiteral("Mantener metadatos (EXIF)"); }
QString AppLocalizationsEs::convRename() const { return QStringLiteral("Cambiar nombre de archivos"); }
QString AppLocalizationsEs::convConverting() const { return QStringLiteral("Convirtiendo..."); }
// Has the same shape as toolProcessing with its own verb. convConverting is the form without
// numbers, for a moment when no count is known yet; its dots are three full stops, whereas this
// one ends in the single character "…".
QString AppLocalizationsEs::convConvertingCount(int done, int total) const { return QStringLiteral("Convirtiendo %1 de %2…").arg(done).arg(total); }
// n is the number of images and not of output formats. One reads "Convertir 1 imagen" and five
// "Convertir 5 imágenes"; with an empty list it would read "Convertir 0 imágenes", so the label
// alone does not stop a pointless click.
QString AppLocalizationsEs::convConvertN(int n) const { return n == 1 ? QStringLiteral("Convertir 1 imagen") : QStringLiteral("Convertir %1 imágenes").arg(n); }
QString AppLocalizationsEs::convCancel() const { return QStringLiteral("Cancelar"); }
QString AppLocalizationsEs::convPrivacy() const { return QStringLiteral("Todo se procesa en tu dispositivo. Tus archivos no se suben a ningún servidor."); }
// Separates a known but unsupported format from a damaged file, for which imageToolCouldNotRead is
// the text. That matters to the user, as the picture itself is fine and can be brought in after
// conversion to JPG elsewhere.
QString AppLocalizationsEs::convHeic(const QString& name) const { return QStringLiteral("\"%1\" es una imagen HEIC/HEIF y todavía no se puede leer. Conviértela a JPG con tu aplicación de fotos e inténtalo de nuevo.").arg(name); }
QString AppLocalizationsEs::convCancelled() const { return QStringLiteral("Operación cancelada."); }
// Gives the same two texts as splitSaved, but each has its own literals. imageToolOneSaved is the
// fixed singular, so three places contain "1 archivo guardado" and should be reworded together.
QString AppLocalizationsEs::convFilesSaved(int n) const { return n == 1 ? QStringLiteral("1 archivo guardado") : QStringLiteral("%1 archivos guardados").arg(n); }
// The mode selects by position: 0 compress, 1 resize, 2 crop, 3 rotate and flip, 4 watermark, 5
// meme, 6 pixelate, 7 photo editor. The list is made anew for each call and value() returns a
// copy, so nothing refers to the list after the return. A mode outside 0 to 7 yields an empty
// heading and no crash, which makes a forgotten entry easy to overlook.
QString AppLocalizationsEs::imageToolTitle(int mode) const { const QStringList texts{QStringLiteral("Comprimir imagen"), QStringLiteral("Redimensionar imagen"), QStringLiteral("Recortar imagen"), QStringLiteral("Girar y voltear"), QStringLiteral("Marca de agua en imagen"), QStringLiteral("Crear meme"), QStringLiteral("Pixelar zonas"), QStringLiteral("Editor de fotos")}; return texts.value(mode); }
// Has to keep the order and length of the list in imageToolTitle: mode 6 is "Pixelar zonas" there,
// and the matching entry here speaks of hiding faces and number plates. A new tool goes at the end
// of both lists, since one put in the middle would shift the text of all later modes.
QString AppLocalizationsEs::imageToolSubtitle(int mode) const { const QStringList texts{QStringLiteral("Reduce el peso de tus fotos sin perder calidad visible."), QStringLiteral("Cambia el tamaño por porcentaje o por ancho en píxeles."), QStringLiteral("Elige una proporción o ajusta los márgenes a mano."), QStringLiteral("Gira 90°, voltea o endereza con un ángulo libre."), QStringLiteral("Pon tu texto sobre la imagen, en una esquina o en mosaico."), QStringLiteral("Texto arriba y abajo con el estilo clásico."), QStringLiteral("Oculta rostros, placas o datos arrastrando sobre la imagen."), QStringLiteral("Brillo, contraste, saturación, desenfoque y filtros.")}; return texts.value(mode); }
QString AppLocalizationsEs::imageToolDropPrompt() const { return QStringLiteral("Arrastra una imagen aquí o toca para elegirla"); }
QString AppLocalizationsEs::imageToolChange() const { return QStringLiteral("Cambiar imagen"); }
QString AppLocalizationsEs::imageToolNoImage() const { return QStringLiteral("Aún no has elegido una imagen"); }
QString AppLocalizationsEs::imageToolSave() const { return QStringLiteral("Guardar imagen"); }
// The same message as ocrUnreadable, built with a marker where that one joins pieces; the result
// for a given name is equal. Since it is the last and only substitution, percent signs in the name
// remain as they are.
QString AppLocalizationsEs::imageToolCouldNotRead(const QString& name) const { return QStringLiteral("No se pudo leer \"%1\": formato no compatible o archivo dañado.").arg(name); }
// Reports a substitution and not a failure: an image was saved, but as PNG, because WebP could not
// be written. The user looks for the extension that was asked for, so this has to be shown
// together with or instead of the usual success message.
QString AppLocalizationsEs::imageToolWebpFallback() const { return QStringLiteral("Este dispositivo no puede guardar en WebP; se guardó como PNG."); }
QString AppLocalizationsEs::imageToolOneSaved() const { return QStringLiteral("1 archivo guardado"); }
QString AppLocalizationsEs::imageToolPercentage() const { return QStringLiteral("Porcentaje"); }
QString AppLocalizationsEs::imageToolWidth() const { return QStringLiteral("Ancho"); }
QString AppLocalizationsEs::imageToolRatio() const { return QStringLiteral("Proporción"); }
// Means free of a fixed ratio, as one of the choices under imageToolRatio, and has nothing to do
// with price. "Libre" is right for that sense, where "Gratis" would be the other one.
QString AppLocalizationsEs::imageToolFree() const { return QStringLiteral("Libre"); }
QString AppLocalizationsEs::imageToolMarginLeft() const { return QStringLiteral("Margen izquierdo"); }
QString AppLocalizationsEs::imageToolMarginTop() const { return QStringLiteral("Margen superior"); }
QString AppLocalizationsEs::imageToolMarginRight() const { return QStringLiteral("Margen derecho"); }
QString AppLocalizationsEs::imageToolMarginBottom() const { return QStringLiteral("Margen inferior"); }
QString AppLocalizationsEs::imageToolTurnLeft() const { return QStringLiteral("Girar izquierda"); }
QString AppLocalizationsEs::imageToolTurnRight() const { return QStringLiteral("Girar derecha"); }
QString AppLocalizationsEs::imageToolFlipH() const { return QStringLiteral("Voltear horizontal"); }
QString AppLocalizationsEs::imageToolFlipV() const { return QStringLiteral("Voltear vertical"); }
QString AppLocalizationsEs::imageToolAngle() const { return QStringLiteral("Ángulo"); }
QString AppLocalizationsEs::imageToolText() const { return QStringLiteral("Texto"); }
QString AppLocalizationsEs::imageToolSize() const { return QStringLiteral("Tamaño"); }
QString AppLocalizationsEs::imageToolOpacity() const { return QStringLiteral("Opacidad"); }
QString AppLocalizationsEs::imageToolWhite() const { return QStringLiteral("Blanco"); }
QString AppLocalizationsEs::imageToolBlack() const { return QStringLiteral("Negro"); }
QString AppLocalizationsEs::imageToolRed() const { return QStringLiteral("Rojo"); }
QString AppLocalizationsEs::imageToolTiled() const { return QStringLiteral("En mosaico"); }
// The order is centre first and then the corners row by row: 1 top left, 2 top right, 3 bottom
// left, 4 bottom right. "izq." and "der." are abbreviations of left and right. Page numbers use
// another set of six positions with methods of their own, so an index from there does not fit
// here. Beyond 4 the text is empty.
QString AppLocalizationsEs::imageToolPosition(int pos) const { const QStringList texts{QStringLiteral("Centro"), QStringLiteral("Arriba izq."), QStringLiteral("Arriba der."), QStringLiteral("Abajo izq."), QStringLiteral("Abajo der.")}; return texts.value(pos); }
QString AppLocalizationsEs::imageToolTopText() const { return QStringLiteral("Texto superior"); }
QString AppLocalizationsEs::imageToolBottomText() const { return QStringLiteral("Texto inferior"); }
QString AppLocalizationsEs::imageToolPixelateNote() const { return QStringLiteral("Arrastra sobre la imagen para marcar las zonas que quieres ocultar."); }
QString AppLocalizationsEs::imageToolPixelSize() const { return QStringLiteral("Tamaño del pixelado"); }
QString AppLocalizationsEs::imageToolClearAreas() const { return QStringLiteral("Borrar zonas"); }
QString AppLocalizationsEs::imageToolFilter() const { return QStringLiteral("Filtro"); }
// Index 0 stands for no filter, so an untouched picture still has a name to show. 1 is black and
// white, 2 sepia, 3 vivid. The scanner's filters are a different set with separate methods, and
// these indexes do not apply to them.
QString AppLocalizationsEs::imageToolFilterName(int filter) const { const QStringList texts{QStringLiteral("Ninguno"), QStringLiteral("Blanco y negro"), QStringLiteral("Sepia"), QStringLiteral("Vivo")}; return texts.value(filter); }
QString AppLocalizationsEs::imageToolBrightness() const { return QStringLiteral("Brillo"); }
QString AppLocalizationsEs::imageToolContrast() const { return QStringLiteral("Contraste"); }
QString AppLocalizationsEs::imageToolSaturation() const { return QStringLiteral("Saturación"); }
QString AppLocalizationsEs::imageToolBlur() const { return QStringLiteral("Desenfoque"); }
QString AppLocalizationsEs::imageToolFormatQuality() const { return QStringLiteral("Formato y calidad"); }
QString AppLocalizationsEs::imageToolQuality() const { return QStringLiteral("Calidad"); }
// Both texts are filled in by one arg() call, so neither is searched for markers of the other.
// They arrive fully formatted, for instance "2,1 MB" and "640 KB", giving "Original: 2,1 MB  →
// Resultado: 640 KB". The double spaces around the arrow are part of the text.
QString AppLocalizationsEs::imageToolResultLine(const QString& original, const QString& result) const { return QStringLiteral("Original: %1  →  Resultado: %2").arg(original, result); }
QString AppLocalizationsEs::scanTitleA() const { return QStringLiteral("Escanear "); }
QString AppLocalizationsEs::scanTitleB() const { return QStringLiteral("documento"); }
QString AppLocalizationsEs::scanSubtitle() const { return QStringLiteral("Toma fotos o elige imágenes y crea un PDF limpio, listo para compartir."); }
QString AppLocalizationsEs::scanChooseImages() const { return QStringLiteral("Elegir imágenes"); }
QString AppLocalizationsEs::scanEmptyTitle() const { return QStringLiteral("Aún no hay páginas"); }
QString AppLocalizationsEs::scanEmptyText() const { return QStringLiteral("Agrega fotos de tu documento, una por página."); }
QString AppLocalizationsEs::scanFilter() const { return QStringLiteral("Filtro"); }
QString AppLocalizationsEs::scanFilterColor() const { return QStringLiteral("Color"); }
// Grey tones and the black and white of the next method are two filters and not two names for one:
// this one keeps the shades between. Keep the short form "Grises" distinct from the tool title
// "Convertir a grises".
QString AppLocalizationsEs::scanFilterGrayscale() const { return QStringLiteral("Grises"); }
QString AppLocalizationsEs::scanFilterBlackWhite() const { return QStringLiteral("Blanco y negro"); }
QString AppLocalizationsEs::scanCreate() const { return QStringLiteral("Crear PDF"); }
// The version of scanCreate that names the number of pages. One photo makes one page, as
// scanEmptyText tells the user, so the count of pictures can be passed: 4 gives "Crear PDF de 4
// páginas".
QString AppLocalizationsEs::scanCreatePages(int n) const { return QStringLiteral("Crear PDF de %1 páginas").arg(n); }
// Begins like the privacy texts but goes on to say that borders are not cut automatically yet.
// Once such cutting exists, the second sentence has to go, and the first should stay.
QString AppLocalizationsEs::scanNote() const { return QStringLiteral("Todo se procesa en tu dispositivo. El recorte automático de bordes aún no está disponible."); }
QString AppLocalizationsEs::scanRotate() const { return QStringLiteral("Girar"); }
QString AppLocalizationsEs::scanRemove() const { return QStringLiteral("Quitar"); }
QString AppLocalizationsEs::scanUnreadable() const { return QStringLiteral("No se pudo leer una de las imágenes."); }
QString AppLocalizationsEs::scanSaved() const { return QStringLiteral("PDF guardado."); }

// --- Host and text recognition ---
QString AppLocalizationsEs::unsavedFormTitle() const { return QStringLiteral("¿Descartar los cambios del formulario?"); }
// Mentions closing Zarn, so it fits leaving the whole application and not closing a single
// document. For the latter fileDiscardText says merely that the form's changes are not saved.
QString AppLocalizationsEs::unsavedFormMessage() const { return QStringLiteral("Los campos que has rellenado no se han guardado. Si cierras Zarn ahora, se perderán."); }
QString AppLocalizationsEs::unsavedDiscard() const { return QStringLiteral("Descartar"); }
// The way back in the dialog, while unsavedDiscard is the one that loses data. Both are verbs that
// say what will happen, so the user need not work out what a plain yes or no would mean under a
// question about discarding.
QString AppLocalizationsEs::unsavedKeep() const { return QStringLiteral("Seguir editando"); }
QString AppLocalizationsEs::ocrTitleLead() const { return QStringLiteral("Reconocer "); }
QString AppLocalizationsEs::ocrTitleAccent() const { return QStringLiteral("texto (OCR)"); }
QString AppLocalizationsEs::ocrSubtitle() const { return QStringLiteral("Saca el texto de un PDF escaneado o de una imagen, o crea un PDF donde se pueda buscar."); }
QString AppLocalizationsEs::ocrPrompt() const { return QStringLiteral("Arrastra un PDF o una imagen aquí, o toca para elegirlo"); }
// The name is placed between two literals, and the escaped quotes sit at the inner ends of both:
// "foto.png" appears in double quotes followed by the reason. Changing one piece without the other
// would leave a quote open.
QString AppLocalizationsEs::ocrUnreadable(const QString& name) const { return QStringLiteral("No se pudo leer \"") + name + QStringLiteral("\": formato no compatible o archivo dañado."); }
QString AppLocalizationsEs::ocrLanguageTitle() const { return QStringLiteral("Idioma del texto"); }
QString AppLocalizationsEs::ocrLanguageAuto() const { return QStringLiteral("Automático"); }
QString AppLocalizationsEs::ocrLanguageSpanish() const { return QStringLiteral("Español"); }
// The name of the language in that language, and so not "Inglés": a person looking for English
// finds it whatever the interface speaks. ocrLanguageSpanish follows the same rule with "Español".
QString AppLocalizationsEs::ocrLanguageEnglish() const { return QStringLiteral("English"); }
QString AppLocalizationsEs::ocrOnDevice() const { return QStringLiteral("El reconocimiento se hace en tu dispositivo."); }
QString AppLocalizationsEs::ocrResultTitle() const { return QStringLiteral("Texto reconocido"); }
QString AppLocalizationsEs::ocrNoText() const { return QStringLiteral("No se encontró texto. Prueba con otra resolución o idioma."); }
// Counts pages or images put through recognition: (3, 8) gives "Reconociendo 3 de 8…". Recognition
// is slow compared with other steps, so this is the text a user looks at longest; pass a count
// that moves on with each item.
QString AppLocalizationsEs::ocrProgress(int done, int count) const { return QStringLiteral("Reconociendo %1 de %2…").arg(done).arg(count); }
QString AppLocalizationsEs::ocrRun() const { return QStringLiteral("Reconocer texto"); }
QString AppLocalizationsEs::ocrCancel() const { return QStringLiteral("Cancelar"); }
QString AppLocalizationsEs::ocrCopy() const { return QStringLiteral("Copiar texto"); }
QString AppLocalizationsEs::ocrSaveTxt() const { return QStringLiteral("Guardar como .txt"); }
// Names the second kind of result. ocrSaveTxt stores the bare words, while this one stands for a
// PDF in which the recognised text can be searched, so the two labels should not be shortened
// until they look alike.
QString AppLocalizationsEs::ocrSaveSearchable() const { return QStringLiteral("Guardar PDF con texto buscable"); }
// Joined from a word and QString::number(), which prints plain digits without thousands
// separators: 7 gives "Página 7". The space sits at the end of the literal. The number is shown as
// passed and should count from one.
QString AppLocalizationsEs::ocrPage(int page) const { return QStringLiteral("Página ") + QString::number(page); }
QString AppLocalizationsEs::ocrCancelled() const { return QStringLiteral("Operación cancelada."); }
QString AppLocalizationsEs::ocrCopied() const { return QStringLiteral("Texto copiado."); }
// Names the two Tesseract language packages as they are called on Debian-based systems, so that
// the user can copy them into a package manager. They must not be translated or given Spanish
// spelling. If recognition takes on a further language, its package belongs in this list.
QString AppLocalizationsEs::ocrUnavailable() const { return QStringLiteral("El reconocimiento de texto no está disponible: faltan sus datos de idioma. Instala los datos de Tesseract en inglés y español (tesseract-ocr-eng, tesseract-ocr-spa) e inténtalo de nuevo."); }
// The detail is attached as it comes, in whatever language the recogniser reports it, and after
// the colon. It is not quoted or shortened. With an empty detail the sentence would end at the
// colon, so pass a reason or choose another text.
QString AppLocalizationsEs::ocrFailed(const QString& message) const { return QStringLiteral("No se pudo reconocer el texto: ") + message; }

// --- Desktop viewer ---
QString AppLocalizationsEs::deskHome() const { return QStringLiteral("Inicio"); }
QString AppLocalizationsEs::deskOpenPdf() const { return QStringLiteral("Abrir PDF"); }
QString AppLocalizationsEs::deskSearchDialogHint() const { return QStringLiteral("Buscar en el documento…"); }
QString AppLocalizationsEs::deskToolsPanel() const { return QStringLiteral("Panel de herramientas"); }
QString AppLocalizationsEs::deskPreferences() const { return QStringLiteral("Preferencias"); }
QString AppLocalizationsEs::deskExport() const { return QStringLiteral("Exportar"); }
QString AppLocalizationsEs::deskShare() const { return QStringLiteral("Compartir"); }
QString AppLocalizationsEs::deskPages() const { return QStringLiteral("Páginas"); }
QString AppLocalizationsEs::deskContinuous() const { return QStringLiteral("Continuo"); }
QString AppLocalizationsEs::deskTwoPages() const { return QStringLiteral("Dos páginas"); }
QString AppLocalizationsEs::deskHorizontal() const { return QStringLiteral("Horizontal"); }
QString AppLocalizationsEs::deskZoomOut() const { return QStringLiteral("Alejar"); }
QString AppLocalizationsEs::deskZoomIn() const { return QStringLiteral("Acercar"); }
QString AppLocalizationsEs::deskFullScreen() const { return QStringLiteral("Pantalla completa"); }
// Belongs to deskFullScreen as the other half of a switch: this one fits while the view already
// fills the screen. As with the password pair, the text names the coming action.
QString AppLocalizationsEs::deskExitFullScreen() const { return QStringLiteral("Salir de pantalla completa"); }
QString AppLocalizationsEs::deskFile() const { return QStringLiteral("Archivo"); }
QString AppLocalizationsEs::deskCollapseMenu() const { return QStringLiteral("Contraer el menú"); }
QString AppLocalizationsEs::deskShowMenu() const { return QStringLiteral("Mostrar el menú"); }
QString AppLocalizationsEs::deskTabHome() const { return QStringLiteral("Inicio"); }
QString AppLocalizationsEs::deskTabView() const { return QStringLiteral("Ver"); }
QString AppLocalizationsEs::deskTabComment() const { return QStringLiteral("Comentar"); }
QString AppLocalizationsEs::deskTabEdit() const { return QStringLiteral("Editar"); }
QString AppLocalizationsEs::deskTabOrganize() const { return QStringLiteral("Organizar"); }
QString AppLocalizationsEs::deskTabConvert() const { return QStringLiteral("Convertir"); }
QString AppLocalizationsEs::deskTabProtect() const { return QStringLiteral("Proteger"); }
QString AppLocalizationsEs::deskTabSign() const { return QStringLiteral("Firma"); }
QString AppLocalizationsEs::deskTabOcr() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEs::deskTabMore() const { return QStringLiteral("Más"); }
QString AppLocalizationsEs::deskUnderline() const { return QStringLiteral("Subrayar"); }
QString AppLocalizationsEs::deskStrikeout() const { return QStringLiteral("Tachar"); }
QString AppLocalizationsEs::deskNote() const { return QStringLiteral("Nota"); }
QString AppLocalizationsEs::deskImage() const { return QStringLiteral("Imagen"); }
QString AppLocalizationsEs::deskFitWidth() const { return QStringLiteral("Ajustar ancho"); }
// Feminine, like "Última" after it, because it refers to a page. The noun is left out to keep the
// label short, so it depends on standing among page controls.
QString AppLocalizationsEs::deskFirst() const { return QStringLiteral("Primera"); }
QString AppLocalizationsEs::deskLast() const { return QStringLiteral("Última"); }
QString AppLocalizationsEs::deskLine() const { return QStringLiteral("Línea"); }
QString AppLocalizationsEs::deskArrow() const { return QStringLiteral("Flecha"); }
QString AppLocalizationsEs::deskRectangle() const { return QStringLiteral("Rectángulo"); }
QString AppLocalizationsEs::deskEllipse() const { return QStringLiteral("Elipse"); }
QString AppLocalizationsEs::deskStamp() const { return QStringLiteral("Sello"); }
QString AppLocalizationsEs::deskEraser() const { return QStringLiteral("Borrador"); }
QString AppLocalizationsEs::deskEditText() const { return QStringLiteral("Editar texto"); }
QString AppLocalizationsEs::deskPageNumbers() const { return QStringLiteral("Números de página"); }
QString AppLocalizationsEs::deskHeaderFooter() const { return QStringLiteral("Encabezado y pie"); }
QString AppLocalizationsEs::deskWatermark() const { return QStringLiteral("Marca de agua"); }
QString AppLocalizationsEs::deskCropPdf() const { return QStringLiteral("Recortar PDF"); }
QString AppLocalizationsEs::deskRotatePdf() const { return QStringLiteral("Rotar PDF"); }
QString AppLocalizationsEs::deskDeletePages() const { return QStringLiteral("Eliminar páginas"); }
// From the page numbers entry to the comparison entry, the desktop labels repeat catalogue titles:
// this one equals toolReverseTitle. They are separate methods so that either can be shortened
// alone, at the price of having to rename a tool in both.
QString AppLocalizationsEs::deskReversePages() const { return QStringLiteral("Invertir páginas"); }
QString AppLocalizationsEs::deskDuplicatePages() const { return QStringLiteral("Duplicar páginas"); }
QString AppLocalizationsEs::deskSplitPdf() const { return QStringLiteral("Dividir PDF"); }
QString AppLocalizationsEs::deskMergePdf() const { return QStringLiteral("Unir PDF"); }
QString AppLocalizationsEs::deskRepairPdf() const { return QStringLiteral("Reparar PDF"); }
QString AppLocalizationsEs::deskPdfToImage() const { return QStringLiteral("PDF a Imagen"); }
QString AppLocalizationsEs::deskGrayscale() const { return QStringLiteral("Convertir a grises"); }
QString AppLocalizationsEs::deskRemovePassword() const { return QStringLiteral("Quitar contraseña"); }
QString AppLocalizationsEs::deskFindRedact() const { return QStringLiteral("Buscar y tapar"); }
QString AppLocalizationsEs::deskCleanMetadata() const { return QStringLiteral("Limpiar metadatos"); }
QString AppLocalizationsEs::deskComparePdf() const { return QStringLiteral("Comparar PDF"); }
QString AppLocalizationsEs::deskWordCount() const { return QStringLiteral("Contar palabras"); }
QString AppLocalizationsEs::deskShowBookmarks() const { return QStringLiteral("Ver marcadores"); }
QString AppLocalizationsEs::deskDocumentProperties() const { return QStringLiteral("Propiedades del documento"); }
QString AppLocalizationsEs::deskHidePanel() const { return QStringLiteral("Ocultar panel"); }
// Says that reading failed, whereas bookmarksEmpty says that there are none. An error reported as
// "no bookmarks" would lead the user to believe the document never had them.
QString AppLocalizationsEs::deskBookmarksUnreadable() const { return QStringLiteral("No se pudieron leer los marcadores de este documento."); }
QString AppLocalizationsEs::deskPdfTools() const { return QStringLiteral("Herramientas de PDF"); }
QString AppLocalizationsEs::deskCardEdit() const { return QStringLiteral("Editar PDF"); }
// The cards use the suffix "Sub" for the explanatory line under a title. deskCardMore is the
// exception with a title alone, so code that walks through the cards must not expect a second line
// for it.
QString AppLocalizationsEs::deskCardEditSub() const { return QStringLiteral("Edita texto, imágenes y páginas"); }
QString AppLocalizationsEs::deskCardComment() const { return QStringLiteral("Comentar"); }
QString AppLocalizationsEs::deskCardCommentSub() const { return QStringLiteral("Añade notas, resaltados y comentarios"); }
QString AppLocalizationsEs::deskCardOrganize() const { return QStringLiteral("Organizar"); }
QString AppLocalizationsEs::deskCardOrganizeSub() const { return QStringLiteral("Reordena, inserta, extrae y elimina páginas"); }
QString AppLocalizationsEs::deskCardConvert() const { return QStringLiteral("Convertir"); }
QString AppLocalizationsEs::deskCardConvertSub() const { return QStringLiteral("Convierte tu PDF a otros formatos"); }
QString AppLocalizationsEs::deskCardProtect() const { return QStringLiteral("Proteger"); }
QString AppLocalizationsEs::deskCardProtectSub() const { return QStringLiteral("Protege tu PDF con contraseña"); }
QString AppLocalizationsEs::deskCardSign() const { return QStringLiteral("Firmar PDF"); }
QString AppLocalizationsEs::deskCardSignSub() const { return QStringLiteral("Firma tus documentos"); }
QString AppLocalizationsEs::deskCardOcr() const { return QStringLiteral("OCR"); }
QString AppLocalizationsEs::deskCardOcrSub() const { return QStringLiteral("Convierte escaneos en texto"); }
QString AppLocalizationsEs::deskCardMore() const { return QStringLiteral("Más"); }
QString AppLocalizationsEs::deskPropName() const { return QStringLiteral("Nombre"); }
QString AppLocalizationsEs::deskPropPages() const { return QStringLiteral("Páginas"); }
QString AppLocalizationsEs::deskPropFileSize() const { return QStringLiteral("Tamaño del archivo"); }
QString AppLocalizationsEs::deskPropFormat() const { return QStringLiteral("Formato"); }
QString AppLocalizationsEs::deskPropModified() const { return QStringLiteral("Modificado"); }
QString AppLocalizationsEs::deskPropLocation() const { return QStringLiteral("Ubicación"); }
QString AppLocalizationsEs::deskPropPageSize() const { return QStringLiteral("Tamaño de página"); }
QString AppLocalizationsEs::deskQuickActions() const { return QStringLiteral("Acciones rápidas"); }
QString AppLocalizationsEs::fileMenuBack() const { return QStringLiteral("Volver"); }
QString AppLocalizationsEs::fileMenuNewDocument() const { return QStringLiteral("Documento nuevo"); }
QString AppLocalizationsEs::fileMenuRevert() const { return QStringLiteral("Revertir"); }
QString AppLocalizationsEs::fileMenuRename() const { return QStringLiteral("Renombrar"); }
QString AppLocalizationsEs::fileMenuMove() const { return QStringLiteral("Mover archivo"); }
QString AppLocalizationsEs::fileMenuDelete() const { return QStringLiteral("Eliminar archivo"); }
QString AppLocalizationsEs::fileMenuCloseAll() const { return QStringLiteral("Cerrar todos"); }
QString AppLocalizationsEs::fileMenuExit() const { return QStringLiteral("Salir"); }
QString AppLocalizationsEs::fileMenuBrowse() const { return QStringLiteral("Examinar…"); }
QString AppLocalizationsEs::fileMenuRecentFiles() const { return QStringLiteral("Archivos recientes"); }
QString AppLocalizationsEs::fileMenuFindInRecents() const { return QStringLiteral("Buscar en recientes…"); }
QString AppLocalizationsEs::fileMenuNoRecents() const { return QStringLiteral("Aún no hay archivos recientes. Abre un PDF para empezar."); }
// A proposed file name and not a label, which is why it includes the extension; adding ".pdf"
// again would double it. Keep it free of characters such as slashes that cannot appear in a file
// name. The label for the command is fileMenuNewDocument.
QString AppLocalizationsEs::fileNewDocumentName() const { return QStringLiteral("Documento nuevo.pdf"); }
QString AppLocalizationsEs::fileCancel() const { return QStringLiteral("Cancelar"); }
QString AppLocalizationsEs::fileDone() const { return QStringLiteral("Listo"); }
QString AppLocalizationsEs::fileFolderPermissions() const { return QStringLiteral("No se pudo completar la acción. Revisa los permisos de la carpeta."); }
// Covers a file that vanished between being listed and being acted on. The last sentence matters:
// it assures the user that nothing was changed, so show this only when the action stopped before
// touching anything.
QString AppLocalizationsEs::fileGoneMeanwhile() const { return QStringLiteral("El archivo ya no está: se movió o se eliminó. No se cambió nada."); }
QString AppLocalizationsEs::fileDeleteTitle() const { return QStringLiteral("¿Eliminar este archivo?"); }
QString AppLocalizationsEs::fileDiscardTitle() const { return QStringLiteral("¿Descartar los campos rellenados?"); }
QString AppLocalizationsEs::fileDiscardText() const { return QStringLiteral("Los cambios de este formulario no se han guardado."); }
QString AppLocalizationsEs::fileDiscard() const { return QStringLiteral("Descartar"); }
// Names the file that stands in the way, so pass the new name and not the one being changed. It
// reports the clash without offering to overwrite, and the user is expected to pick another name.
QString AppLocalizationsEs::fileNameTaken(const QString& name) const { return QStringLiteral("Ya existe un archivo llamado \"%1\".").arg(name); }
// The explanation under fileDeleteTitle. It says that the file goes from the computer and that the
// app cannot bring it back; it leaves open whether the system's bin might. Passing the name
// matters here, as it is the user's last chance to notice a wrong choice.
QString AppLocalizationsEs::fileDeleteText(const QString& name) const { return QStringLiteral("\"%1\" se eliminará de tu equipo y no podrás recuperarlo desde la app.").arg(name); }
// Three numbers are filled in one after the other, each into the lowest marker left: (1200, 7350,
// 4) gives "1200 palabras · 7350 caracteres · 4 páginas". Words and characters are 64-bit for very
// long documents. Digits are not grouped, as that would take a marker of the form %L1. The order
// of the calls has to follow the order of the words.
QString AppLocalizationsEs::fileWordCountText(qint64 words, qint64 characters, int pages) const { return QStringLiteral("%1 palabras · %2 caracteres · %3 páginas").arg(words).arg(characters).arg(pages); }

// --- Settings and first run ---
QString AppLocalizationsEs::settingsTitle() const { return QStringLiteral("Ajustes"); }
QString AppLocalizationsEs::settingsBack() const { return QStringLiteral("Atrás"); }
QString AppLocalizationsEs::settingsAppearance() const { return QStringLiteral("Apariencia"); }
QString AppLocalizationsEs::settingsThemeSystem() const { return QStringLiteral("Automático"); }
QString AppLocalizationsEs::settingsThemeLight() const { return QStringLiteral("Claro"); }
QString AppLocalizationsEs::settingsThemeDark() const { return QStringLiteral("Oscuro"); }
QString AppLocalizationsEs::settingsLanguage() const { return QStringLiteral("Idioma"); }
// Means that the language is chosen for the user, as "Automático" in settingsThemeSystem does for
// light or dark. The same word is used under two headings, so the heading has to stay visible for
// either to make sense.
QString AppLocalizationsEs::settingsLanguageAuto() const { return QStringLiteral("Automático"); }
QString AppLocalizationsEs::settingsTourTitle() const { return QStringLiteral("Ver recorrido guiado"); }
QString AppLocalizationsEs::settingsTourText() const { return QStringLiteral("Repasa lo esencial de la app."); }
QString AppLocalizationsEs::settingsTourButton() const { return QStringLiteral("Empezar"); }
QString AppLocalizationsEs::settingsDefaultViewerTitle() const { return QStringLiteral("Visor de PDF predeterminado"); }
// A statement of fact, with defaultViewerOffer and defaultViewerMake as the texts for the opposite
// case. Showing the offer while Zarn is already the default would ask the user to do something
// that is done.
QString AppLocalizationsEs::defaultViewerIsDefault() const { return QStringLiteral("Zarn ya es tu visor de PDF predeterminado."); }
QString AppLocalizationsEs::defaultViewerOffer() const { return QStringLiteral("Abre siempre tus PDF con Zarn al hacer doble clic."); }
QString AppLocalizationsEs::defaultViewerMake() const { return QStringLiteral("Establecer como predeterminado"); }
QString AppLocalizationsEs::settingsWhatsNewTitle() const { return QStringLiteral("Novedades"); }
QString AppLocalizationsEs::settingsWhatsNewText() const { return QStringLiteral("Mira lo que cambió en esta versión."); }
QString AppLocalizationsEs::settingsWhatsNewButton() const { return QStringLiteral("Ver"); }
QString AppLocalizationsEs::settingsPrivacyTitle() const { return QStringLiteral("Privacidad"); }
QString AppLocalizationsEs::settingsPrivacyText() const { return QStringLiteral("Tus archivos se procesan en tu dispositivo. Zarn no los sube a ningún servidor ni los incluye en analítica."); }
QString AppLocalizationsEs::settingsDataTitle() const { return QStringLiteral("Datos"); }
// Says twice over, here and in clearRecentsText, that the list is emptied and no file is removed.
// The verb "borrar" alone could be read as deleting documents, so that second sentence should
// survive shortening.
QString AppLocalizationsEs::settingsDataText() const { return QStringLiteral("Borra la lista de archivos recientes. No elimina ningún archivo."); }
QString AppLocalizationsEs::settingsClearRecents() const { return QStringLiteral("Limpiar recientes"); }
QString AppLocalizationsEs::clearRecentsTitle() const { return QStringLiteral("¿Borrar la lista de recientes?"); }
QString AppLocalizationsEs::clearRecentsText() const { return QStringLiteral("Solo se borra la lista. Tus archivos no se eliminan."); }
QString AppLocalizationsEs::clearRecentsCancel() const { return QStringLiteral("Cancelar"); }
QString AppLocalizationsEs::clearRecentsConfirm() const { return QStringLiteral("Borrar"); }
// The confirmation after the fact, closing the sequence that starts with clearRecentsTitle and
// offers clearRecentsCancel and clearRecentsConfirm. It should follow the emptying of the list and
// not the click, as it speaks in the past tense.
QString AppLocalizationsEs::recentsCleared() const { return QStringLiteral("Lista de recientes borrada."); }
QString AppLocalizationsEs::settingsAboutTitle() const { return QStringLiteral("Acerca de"); }
// The number is typed into the text and not taken from the build, so it stays as it is until
// someone edits it with each release. The word and the number form one literal; code that needs
// the bare number should not try to cut it out of here.
QString AppLocalizationsEs::appVersion() const { return QStringLiteral("Versión 1.7.5"); }
QString AppLocalizationsEs::onboardingSkip() const { return QStringLiteral("Omitir"); }
QString AppLocalizationsEs::onboardingNext() const { return QStringLiteral("Siguiente"); }
QString AppLocalizationsEs::onboardingStart() const { return QStringLiteral("Empezar"); }
QString AppLocalizationsEs::onboardingWelcomeTitle() const { return QStringLiteral("Bienvenido a Zarn"); }
QString AppLocalizationsEs::onboardingWelcomeText() const { return QStringLiteral("Lee, organiza y convierte tus PDF e imágenes en un solo lugar."); }
QString AppLocalizationsEs::onboardingToolsTitle() const { return QStringLiteral("Tus herramientas, a un toque"); }
QString AppLocalizationsEs::onboardingToolsText() const { return QStringLiteral("Une, divide, organiza páginas y convierte imágenes por lote, siempre a mano."); }
QString AppLocalizationsEs::onboardingPrivateTitle() const { return QStringLiteral("Privado por diseño"); }
// The strongest of the privacy texts, since it says that files never leave the device. A feature
// that transfers documents would contradict it even if the user asks for the transfer, so weigh
// this sentence when adding one.
QString AppLocalizationsEs::onboardingPrivateText() const { return QStringLiteral("Todo se procesa en tu dispositivo. Tus archivos nunca salen de él."); }
QString AppLocalizationsEs::tourSkip() const { return QStringLiteral("Omitir"); }
QString AppLocalizationsEs::tourNext() const { return QStringLiteral("Siguiente"); }
QString AppLocalizationsEs::tourDone() const { return QStringLiteral("Listo"); }
QString AppLocalizationsEs::tourCounter(int step, int total) const {
  // Fills step and then total: (2, 5) gives "2 de 5". The step is printed as passed, so a tour
  // that numbers its stops from zero has to add one. The text equals that of viewerMatchOf but
  // belongs to another part of the interface and can be reworded alone.
  return QStringLiteral("%1 de %2").arg(step).arg(total);
}
QString AppLocalizationsEs::whatsNewTitle() const { return QStringLiteral("Novedades"); }
QString AppLocalizationsEs::whatsNewFormsTitle() const { return QStringLiteral("Rellena formularios PDF"); }
// The news texts are tied to one release, as is the number in appVersion. When the version moves
// on, replace the pairs from here to whatsNewPasswordText, or old features will go on being
// announced as new.
QString AppLocalizationsEs::whatsNewFormsText() const { return QStringLiteral("Abre un PDF con campos, escribe, marca casillas, elige en listas y guarda una copia rellenada."); }
QString AppLocalizationsEs::whatsNewPasswordTitle() const { return QStringLiteral("PDF con contraseña"); }
QString AppLocalizationsEs::whatsNewPasswordText() const { return QStringLiteral("Si un PDF está protegido, la app te pide la contraseña y lo abre."); }
QString AppLocalizationsEs::whatsNewGotIt() const { return QStringLiteral("Entendido"); }

// --- Account, and PDFs from Office files and web pages ---
QString AppLocalizationsEs::accountNotNow() const { return QStringLiteral("Ahora no"); }
QString AppLocalizationsEs::accountTitleSignUp() const { return QStringLiteral("Inicia sesión para sacarle el máximo provecho"); }
QString AppLocalizationsEs::accountTitleSignIn() const { return QStringLiteral("Qué bueno verte de nuevo"); }
QString AppLocalizationsEs::accountSubtitleSignUp() const { return QStringLiteral("Una cuenta para todas las herramientas, en todos tus dispositivos."); }
QString AppLocalizationsEs::accountSubtitleSignIn() const { return QStringLiteral("Entra para seguir trabajando donde lo dejaste."); }
QString AppLocalizationsEs::accountFreeNote() const { return QStringLiteral("Registrarte es gratis y solo toma unos segundos."); }
QString AppLocalizationsEs::accountContinueGoogle() const { return QStringLiteral("Continuar con Google"); }
QString AppLocalizationsEs::accountContinueEmail() const { return QStringLiteral("Continuar con correo electrónico"); }
QString AppLocalizationsEs::accountOtherOptions() const { return QStringLiteral("Otras opciones"); }
QString AppLocalizationsEs::accountNameLabel() const { return QStringLiteral("Nombre"); }
QString AppLocalizationsEs::accountEmailLabel() const { return QStringLiteral("Correo electrónico"); }
// The minimum of six is written into the label and again into accountWeakPassword, which is shown
// on refusal. Both are fixed text, so a stricter rule for accounts means changing the two together
// with the check itself.
QString AppLocalizationsEs::accountPasswordLabel() const { return QStringLiteral("Contraseña (mínimo 6 caracteres)"); }
QString AppLocalizationsEs::accountForgotPassword() const { return QStringLiteral("Olvidé mi contraseña"); }
// Consent to advertising, worded so that it stands apart from creating the account and mentions
// that it can be withdrawn. accountReceiveNews is the short form for later changes. Treat the text
// as a legal statement: altering its scope alters what people agreed to.
QString AppLocalizationsEs::accountMarketingConsent() const { return QStringLiteral("Quiero recibir novedades y promociones de Zarn por correo. Puedo darme de baja cuando quiera."); }
QString AppLocalizationsEs::accountCreateAccount() const { return QStringLiteral("Crear cuenta"); }
QString AppLocalizationsEs::accountToSignIn() const { return QStringLiteral("¿Ya tienes cuenta? Inicia sesión"); }
QString AppLocalizationsEs::accountToSignUp() const { return QStringLiteral("¿Eres nuevo? Crea tu cuenta"); }
// A plain sentence with no link markup in it. The words for the two documents are available
// separately as accountTerms and accountPrivacy; the second is just "Privacidad", so it cannot be
// found as written inside this sentence and replaced by a link.
QString AppLocalizationsEs::accountTermsNote() const { return QStringLiteral("Al continuar aceptas los Términos y la Política de privacidad."); }
QString AppLocalizationsEs::accountTerms() const { return QStringLiteral("Términos"); }
QString AppLocalizationsEs::accountPrivacy() const { return QStringLiteral("Privacidad"); }
QString AppLocalizationsEs::accountInvalidEmail() const { return QStringLiteral("Escribe un correo válido."); }
// Does not say which of the two was wrong, which avoids confirming to a stranger that an address
// has an account. Splitting it into two exact messages would give that information away.
QString AppLocalizationsEs::accountWrongCredentials() const { return QStringLiteral("Correo o contraseña incorrectos."); }
QString AppLocalizationsEs::accountEmailTaken() const { return QStringLiteral("Ese correo ya tiene una cuenta. Inicia sesión."); }
QString AppLocalizationsEs::accountWeakPassword() const { return QStringLiteral("La contraseña debe tener al menos 6 caracteres."); }
QString AppLocalizationsEs::accountNoConnection() const { return QStringLiteral("Sin conexión. Revisa tu internet e inténtalo de nuevo."); }
QString AppLocalizationsEs::accountSignInFailed() const { return QStringLiteral("No pudimos completar el inicio de sesión. Inténtalo de nuevo."); }
QString AppLocalizationsEs::accountResetSent() const { return QStringLiteral("Te enviamos un correo para restablecer tu contraseña."); }
QString AppLocalizationsEs::accountHeroTitle() const { return QStringLiteral("Todo tu trabajo con PDF, en un solo lugar"); }
QString AppLocalizationsEs::accountHeroAnyBrowser() const { return QStringLiteral("Usa todas las herramientas desde cualquier navegador"); }
QString AppLocalizationsEs::accountHeroFilesStay() const { return QStringLiteral("Tus archivos siguen sin subirse a ningún servidor"); }
// Signing in worked, but the session cannot be stored on this desktop and ends with the app. It is
// a warning beside a success, so it must not be shown through the path for failures such as
// accountSignInFailed.
QString AppLocalizationsEs::accountNotRemembered() const { return QStringLiteral("Has iniciado sesión, pero este escritorio no puede guardarla de forma segura: durará hasta que cierres la app."); }
QString AppLocalizationsEs::accountReceiveNews() const { return QStringLiteral("Recibir novedades y promociones por correo"); }
QString AppLocalizationsEs::accountAppSettings() const { return QStringLiteral("Ajustes de la app"); }
QString AppLocalizationsEs::accountSignOut() const { return QStringLiteral("Cerrar sesión"); }
QString AppLocalizationsEs::accountDeleteMine() const { return QStringLiteral("Eliminar mi cuenta"); }
QString AppLocalizationsEs::accountDeleteTitle() const { return QStringLiteral("¿Eliminar tu cuenta?"); }
// Limits what deletion covers: the account and contact data go, the documents do not, because they
// were never sent. The reason given rests on the same claim as the privacy texts and has to be
// reviewed with them.
QString AppLocalizationsEs::accountDeleteText() const { return QStringLiteral("Se borrarán tu cuenta y tus datos de contacto. Tus archivos no se ven afectados porque nunca salieron de tu dispositivo."); }
// Asks for a fresh sign-in before the request is tried again, as services commonly demand for
// serious steps such as deleting an account. The order in the sentence is the order to follow:
// sign out, sign in, repeat.
QString AppLocalizationsEs::accountSignInAgain() const { return QStringLiteral("Por seguridad, cierra sesión, vuelve a entrar e inténtalo de nuevo."); }
QString AppLocalizationsEs::officeTitleA() const { return QStringLiteral("Office a "); }
QString AppLocalizationsEs::officeSubtitle() const { return QStringLiteral("Convierte documentos de Word, Excel, PowerPoint, texto o Markdown a PDF."); }
QString AppLocalizationsEs::officeTapToChoose() const { return QStringLiteral("Toca para elegir un archivo"); }
// A list of extensions with their dots, for reading and not for use as a file filter. It matches
// the kinds named in officeSubtitle one for one, Markdown included, so a new input type has to be
// added to both.
QString AppLocalizationsEs::officeKinds() const { return QStringLiteral(".docx, .xlsx, .pptx, .txt, .md"); }
QString AppLocalizationsEs::officeConvertButton() const { return QStringLiteral("Convertir a PDF"); }
// Applies to spreadsheets: a sheet becomes a landscape page with the cell contents. officeTextNote
// describes what happens to running text instead, and the caller chooses between them by the type
// of file, since the two lose different things.
QString AppLocalizationsEs::officeSheetNote() const { return QStringLiteral("Cada hoja pasa a una página horizontal. Se conserva el contenido de las celdas; fórmulas, colores e imágenes no."); }
QString AppLocalizationsEs::officeTextNote() const { return QStringLiteral("Se conserva el texto, los títulos y las tablas. Los estilos, imágenes y el diseño exacto no se reproducen."); }
QString AppLocalizationsEs::officeSaved() const { return QStringLiteral("Listo. Archivo guardado."); }
// Used when the document could not be read; the advice is to check the file itself. Just the name
// is put in, so a full path would make the line long and say little more to the user.
QString AppLocalizationsEs::officeReadFailed(const QString& name) const { return QStringLiteral("No se pudo leer \"%1\". Revisa que sea un archivo válido.").arg(name); }
QString AppLocalizationsEs::htmlTitleA() const { return QStringLiteral("Página web a "); }
QString AppLocalizationsEs::htmlSubtitle() const { return QStringLiteral("Escribe la dirección de una página y guárdala como PDF."); }
QString AppLocalizationsEs::htmlAddress() const { return QStringLiteral("Dirección"); }
// The sample address is passed in and not written here, so the texts in different languages can
// share one. It is appended as it is, with its percent escapes unchanged, and no full stop
// follows, which could be mistaken for part of the address.
QString AppLocalizationsEs::htmlInvalidAddress(const QString& example) const { return QStringLiteral("Escribe una dirección válida, como ") + example; }
// Names two kinds of page that may come out incomplete, those behind a sign-in and those that load
// their content by script. They are limits of fetching a page directly, and not errors to be
// reported by htmlDownloadFailed.
QString AppLocalizationsEs::htmlNote() const { return QStringLiteral("Se descarga la página en tu dispositivo. Las que necesitan iniciar sesión o cargan su contenido con scripts pueden salir incompletas."); }
QString AppLocalizationsEs::htmlDownloadFailed() const { return QStringLiteral("No se pudo descargar la página. Revisa la dirección y tu conexión."); }
// Differs from the other failures in that trying again cannot help: the platform lacks the
// function. Show it before the user types an address, or the effort is wasted.
QString AppLocalizationsEs::htmlNotAvailable() const { return QStringLiteral("Esta función no está disponible en esta plataforma todavía."); }

}  // namespace zarn
