/*
 * Holds the step texts of the tool guides in one constant table and finds rows in it by linear
 * scan. A caller goes in two steps: guideKeyForRoute turns a route into a key, then guideSteps
 * turns that key into three texts in the language of the AppLocalizations it is given. ToolGuide
 * follows this order, keeps the key and asks again with the same key when the language changes, so
 * the route is not needed a second time. The lookups change nothing, so they can be repeated at
 * will.
 */
#include "features/guide/tool_guide_data.h"

#include "l10n/app_localizations.h"

namespace zarn {
namespace {

// Both languages need all three strings. One left out of an initialiser becomes a null pointer,
// which fromUtf8 turns into an empty text; the list would still have three entries, the size check
// in ToolGuide::resolve would pass and a bubble would stand without words. The order counts as
// well: ToolGuide::buildSteps pairs the first text with the choose bubble, the second with the
// tool's picture and the third with the done mark. Routes and keys must be unique, because both
// lookups stop at the first match.
struct GuideRow {
  const char* route;
  const char* key;
  const char* english[3];
  const char* spanish[3];
};

// One row per tool route that has a guide.
const GuideRow kGuides[] = {
    {"/merge", "Merge",
     {"Add the PDFs you want to merge", "Drag them to put them in order", "Tap Merge and save the result"},
     {"Añade los PDF que quieres unir", "Arrástralos para ordenarlos", "Pulsa Unir y guarda el resultado"}},
    {"/split", "Split",
     {"Open the PDF you want to split", "Enter the pages or ranges", "Split and save the resulting files"},
     {"Abre el PDF que quieres dividir", "Indica las páginas o los rangos", "Divide y guarda los archivos resultantes"}},
    {"/compress", "Compress",
     {"Open the PDF", "Choose the compression level", "Compress and save the lighter file"},
     {"Abre el PDF", "Elige el nivel de compresión", "Comprime y guarda el archivo más liviano"}},
    {"/convert-pdf", "ConvertPdf",
     {"Open the PDF", "Choose the output format", "Convert and save the file"},
     {"Abre el PDF", "Elige el formato de salida", "Convierte y guarda el archivo"}},
    {"/office-to-pdf", "OfficeToPdf",
     {"Choose the document", "Tap Convert", "Save the PDF"},
     {"Elige el documento", "Pulsa Convertir", "Guarda el PDF"}},
    {"/convert", "Convert",
     {"Choose the images", "Select the output format", "Convert and save"},
     {"Elige las imágenes", "Selecciona el formato de salida", "Convierte y guarda"}},
    {"/pdf-to-images", "PdfToImages",
     {"Open the PDF", "Choose JPG or PNG and the quality", "Export all pages"},
     {"Abre el PDF", "Elige JPG o PNG y la calidad", "Exporta todas las páginas"}},
    {"/scan", "Scan",
     {"Take or choose the photos", "Apply a filter", "Save the PDF"},
     {"Toma o elige las fotos", "Aplica un filtro", "Guarda el PDF"}},
    {"/html-to-pdf", "HtmlToPdf",
     {"Type the address", "Convert the page", "Save the PDF"},
     {"Escribe la dirección", "Convierte la página", "Guarda el PDF"}},
    {"/page-numbers", "PageNumbers",
     {"Open the PDF", "Choose position and format", "Apply and save"},
     {"Abre el PDF", "Elige posición y formato", "Aplica y guarda"}},
    {"/watermark", "Watermark",
     {"Open the PDF", "Type the text and adjust", "Apply and save"},
     {"Abre el PDF", "Escribe el texto y ajusta", "Aplica y guarda"}},
    {"/crop", "Crop",
     {"Open the PDF", "Set the margins", "Crop and save"},
     {"Abre el PDF", "Indica los márgenes", "Recorta y guarda"}},
    {"/compare", "Compare",
     {"Open the two PDFs", "Tap Compare", "Review the differences"},
     {"Abre los dos PDF", "Pulsa Comparar", "Revisa las diferencias"}},
    {"/unlock", "Unlock",
     {"Open the protected PDF", "Enter the password", "Save the unprotected copy"},
     {"Abre el PDF protegido", "Escribe la contraseña", "Guarda la copia sin protección"}},
    {"/protect", "Protect",
     {"Open the PDF", "Type a password", "Encrypt and save"},
     {"Abre el PDF", "Escribe una contraseña", "Cifra y guarda"}},
    {"/rotate", "Rotate",
     {"Open the PDF", "Choose pages and angle", "Rotate and save"},
     {"Abre el PDF", "Elige páginas y ángulo", "Gira y guarda"}},
    {"/delete-pages", "DeletePages",
     {"Open the PDF", "Enter the pages", "Delete and save"},
     {"Abre el PDF", "Indica las páginas", "Elimina y guarda"}},
    {"/repair", "Repair",
     {"Open the damaged PDF", "Tap Repair", "Save the recovered file"},
     {"Abre el PDF dañado", "Pulsa Reparar", "Guarda el archivo recuperado"}},
    {"/organize", "Organize",
     {"Open the PDF", "Reorder, rotate, or delete pages", "Save the result"},
     {"Abre el PDF", "Reordena, gira o elimina páginas", "Guarda el resultado"}},
    {"/ocr", "Ocr",
     {"Open the scanned PDF", "Tap Recognize text", "Save the searchable PDF"},
     {"Abre el PDF escaneado", "Pulsa Reconocer texto", "Guarda el PDF buscable"}},
    {"/image-compress", "ImageCompress",
     {"Choose the image", "Adjust format and quality", "Save the compressed image"},
     {"Elige la imagen", "Ajusta formato y calidad", "Guarda la imagen comprimida"}},
    {"/image-resize", "ImageResize",
     {"Choose the image", "Enter the percentage or width", "Save the image"},
     {"Elige la imagen", "Indica el porcentaje o el ancho", "Guarda la imagen"}},
    {"/image-crop", "ImageCrop",
     {"Choose the image", "Select the ratio or adjust the margins", "Save the crop"},
     {"Elige la imagen", "Selecciona la proporción o ajusta los márgenes", "Guarda el recorte"}},
    {"/image-rotate", "ImageRotate",
     {"Choose the image", "Rotate, flip, or adjust the angle", "Save the result"},
     {"Elige la imagen", "Gira, voltea o ajusta el ángulo", "Guarda el resultado"}},
    {"/image-watermark", "ImageWatermark",
     {"Choose the image", "Type the text and adjust size and opacity", "Save the image"},
     {"Elige la imagen", "Escribe el texto y ajusta tamaño y opacidad", "Guarda la imagen"}},
    {"/image-meme", "ImageMeme",
     {"Choose the image", "Type the top and bottom text", "Save your meme"},
     {"Elige la imagen", "Escribe el texto superior e inferior", "Guarda tu meme"}},
    {"/image-pixelate", "ImagePixelate",
     {"Choose the image", "Drag to mark the areas", "Adjust the pixelation and save"},
     {"Elige la imagen", "Arrastra para marcar las zonas", "Ajusta el pixelado y guarda"}},
    {"/photo-editor", "PhotoEditor",
     {"Choose the image", "Adjust the controls and the filter", "Save the photo"},
     {"Elige la imagen", "Ajusta los controles y el filtro", "Guarda la foto"}},
    {"/flatten", "Flatten",
     {"Open the PDF you want to flatten", "Read the note and tap Flatten PDF", "Save the flattened copy"},
     {"Abre el PDF que quieres aplanar", "Revisa la explicación y pulsa Aplanar PDF", "Guarda la copia aplanada"}},
    {"/blank-pages", "BlankPages",
     {"Open the PDF", "Choose where the pages go and how many to add", "Tap Insert pages and save"},
     {"Abre el PDF", "Elige dónde van las páginas y cuántas añadir", "Pulsa Insertar páginas y guarda"}},
    {"/extract-text", "ExtractText",
     {"Open a PDF with selectable text", "Tap Extract text", "Save the .txt file"},
     {"Abre el PDF con texto seleccionable", "Pulsa Extraer texto", "Guarda el archivo .txt"}},
    {"/reverse", "Reverse",
     {"Open the PDF", "Check the number of pages", "Tap Reverse order and save"},
     {"Abre el PDF", "Comprueba el número de páginas", "Pulsa Invertir orden y guarda"}},
    {"/duplicate-pages", "DuplicatePages",
     {"Open the PDF and choose the pages", "Set how many copies of each", "Tap Duplicate pages and save"},
     {"Abre el PDF y elige las páginas", "Indica cuántas copias quieres de cada una", "Pulsa Duplicar páginas y guarda"}},
    {"/grayscale", "Grayscale",
     {"Open the PDF", "Check the preview", "Tap Convert to grayscale and save"},
     {"Abre el PDF", "Revisa la vista previa", "Pulsa Convertir a grises y guarda"}},
};

}  // namespace

// The path is compared whole and with its case, so "/convert" cannot pick the "/convert-pdf" row,
// whichever comes first, while "/merge/" and "/Merge" find nothing. Routes in the table keep their
// leading slash: it is part of the comparison, and ToolGuide::resolve cuts off the first character
// when it derives a picture name from the path.
std::optional<QString> guideKeyForRoute(const QString& path) {
  for (const GuideRow& row : kGuides) {
    // Latin-1 is enough here because routes and keys are plain ASCII. The step texts are not,
    // which is why guideSteps reads them as UTF-8.
    if (path == QLatin1String(row.route)) return QString::fromLatin1(row.key);
  }
  // No row is an ordinary answer, not an error: the guide then hides itself and takes no space.
  return std::nullopt;
}

// A key that came from guideKeyForRoute finds its row here, since both functions read the same
// table. An empty key matches no row and so gives an empty list.
QStringList guideSteps(const AppLocalizations& texts, const QString& key) {
  for (const GuideRow& row : kGuides) {
    if (key != QLatin1String(row.key)) continue;
    // There are two sets of texts, so every language for which isSpanish() is false gets the
    // English one.
    const auto& steps = texts.isSpanish() ? row.spanish : row.english;
    // Accented letters take two bytes in UTF-8; read as Latin-1, the ñ of "Añade" would come out
    // as two wrong characters.
    return {QString::fromUtf8(steps[0]), QString::fromUtf8(steps[1]), QString::fromUtf8(steps[2])};
  }
  // ToolGuide::resolve compares the size with 3, so an empty list counts as having no guide.
  return {};
}

}  // namespace zarn
