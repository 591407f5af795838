#!/usr/bin/env bash
# Makes the Office files that the import tests read (tests/fixtures/office/): a small
# report (DOCX), a two-sheet budget (XLSX) and a two-slide deck (PPTX). The sources are
# flat OpenDocument files written below, with our own text; LibreOffice, run headless,
# converts them. LibreOffice is needed only here, not to build or test:
#   apt-get install -y libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$here/tests/fixtures/office"
soffice="$(command -v soffice || command -v libreoffice || true)"
if [[ -z "$soffice" ]]; then
  echo "LibreOffice (soffice) is not installed; see the comment at the top of $0" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

ns='xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
  xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
  office:version="1.3"'

cat > "$work/report.fodt" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<office:document $ns office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
    style:parent-style-name="Standard" style:default-outline-level="1">
   <style:text-properties fo:font-size="18pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph"
    style:parent-style-name="Standard" style:default-outline-level="2">
   <style:text-properties fo:font-size="14pt" fo:font-weight="bold"/>
  </style:style>
 </office:styles>
 <office:body>
  <office:text>
   <text:h text:style-name="Heading_20_1" text:outline-level="1">Quarterly Report</text:h>
   <text:p text:style-name="Standard">Sales grew in every region this quarter.</text:p>
   <text:p text:style-name="Standard">The café in Lisbon – our smallest shop – made 5 € a cup.</text:p>
   <table:table table:name="Regions">
    <table:table-column table:number-columns-repeated="2"/>
    <table:table-row>
     <table:table-cell><text:p>North</text:p></table:table-cell>
     <table:table-cell><text:p>Up twelve percent</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell><text:p>South</text:p></table:table-cell>
     <table:table-cell><text:p>Up four percent</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <text:h text:style-name="Heading_20_2" text:outline-level="2">Next Steps</text:h>
   <text:p text:style-name="Standard">Hire two more bakers before spring.</text:p>
   <text:p text:style-name="Standard"/>
   <text:p text:style-name="Standard">Review the prices in June.</text:p>
  </office:text>
 </office:body>
</office:document>
EOF

cell() { echo "<table:table-cell office:value-type=\"string\"><text:p>$1</text:p></table:table-cell>"; }
num() { echo "<table:table-cell office:value-type=\"float\" office:value=\"$1\"><text:p>$1</text:p></table:table-cell>"; }

cat > "$work/budget.fods" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<office:document $ns office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Budget">
    <table:table-row>$(cell Item)$(cell Cost)$(cell Notes)</table:table-row>
    <table:table-row>$(cell Flour)$(num 120.5)$(cell "Bought weekly")</table:table-row>
    <table:table-row>$(cell Ovens)$(num 3400)$(cell "Two new ones")</table:table-row>
    <table:table-row>$(cell Rent)$(num 900)<table:table-cell/></table:table-row>
   </table:table>
   <table:table table:name="Staff">
    <table:table-row>$(cell Name)$(cell Role)</table:table-row>
    <table:table-row>$(cell Marta)$(cell Baker)</table:table-row>
    <table:table-row>$(cell Jonas)$(cell Cashier)</table:table-row>
   </table:table>
  </office:spreadsheet>
 </office:body>
</office:document>
EOF

frame() {  # class y height text-box-content
  echo "<draw:frame presentation:class=\"$1\" svg:x=\"2cm\" svg:y=\"$2\" svg:width=\"24cm\" svg:height=\"$3\"><draw:text-box>$4</draw:text-box></draw:frame>"
}
items() {
  local s="<text:list>"
  for i in "$@"; do s+="<text:list-item><text:p>$i</text:p></text:list-item>"; done
  echo "$s</text:list>"
}

cat > "$work/deck.fodp" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<office:document $ns office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:master-styles>
  <style:master-page style:name="Default"/>
 </office:master-styles>
 <office:body>
  <office:presentation>
   <draw:page draw:name="One" draw:master-page-name="Default">
    $(frame title 1cm 3cm "<text:p>Launch Plan</text:p>")
    $(frame outline 5cm 12cm "$(items "Pick the opening date" "Print the menus")")
   </draw:page>
   <draw:page draw:name="Two" draw:master-page-name="Default">
    $(frame title 1cm 3cm "<text:p>Timeline</text:p>")
    $(frame outline 5cm 12cm "$(items "Week one: paint the walls" "Week two: open the doors")")
   </draw:page>
  </office:presentation>
 </office:body>
</office:document>
EOF

convert() {  # source filter
  "$soffice" -env:UserInstallation="file://$work/profile" --headless --convert-to "$2" \
    --outdir "$work/out" "$work/$1" >/dev/null
}
convert report.fodt 'docx:MS Word 2007 XML'
convert budget.fods 'xlsx:Calc MS Excel 2007 XML'
convert deck.fodp 'pptx:Impress MS PowerPoint 2007 XML'

for f in report.docx budget.xlsx deck.pptx; do
  cp "$work/out/$f" "$out/$f"
  echo "wrote $out/$f"
done
