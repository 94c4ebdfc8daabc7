#!/usr/bin/env bash
# The Debian package as a distribution would judge it: built by CPack from this build folder into
# a scratch folder, unpacked, its layout checked, and its files run past the tools that judge
# packages, desktop entries, AppStream data and MIME definitions.
set -euo pipefail

build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "ÉCHEC : $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/paquet" > "$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/paquet/*.deb)
dpkg-deb -x "$deb" "$scratch/racine"
root=$scratch/racine

# One program folder, the programs reached from bin/ through links into it.
programs=$root/usr/libexec/kavelio
for program in kavelio kavescore kavedock ovxupdate ovxrepair kavelio-cli; do
    [[ -x $programs/$program ]] || fail "$program manque dans le dossier des programmes"
    [[ -L $root/usr/bin/$program ]] || fail "usr/bin/$program n'est pas un lien"
    [[ $(readlink -f "$root/usr/bin/$program") == "$(readlink -f "$programs/$program")" ]] ||
        fail "usr/bin/$program ne mène pas au dossier des programmes"
done
for file in kvsfx kvmediaplayer.so kavelio.cfg aide/aide.htm Exemples/Europe/Europe.kvf images/play.gif; do
    [[ -e $programs/$file ]] || fail "$file manque dans le dossier des programmes"
done
# No maintainer script: Debian's triggers refresh the desktop's caches.
dpkg-deb -e "$deb" "$scratch/controle"
for script in preinst postinst prerm postrm; do
    [[ ! -e $scratch/controle/$script ]] || fail "script de maintenance $script"
done

for id in Kavelio Kavescore Kavedock OVXUpdate OVXRepair; do
    entry=$root/usr/share/applications/org.kavelio.$id.desktop
    [[ -f $entry ]] || fail "entrée de bureau org.kavelio.$id manquante"
    grep -q "^Icon=org.kavelio.$id$" "$entry" || fail "l'icône de org.kavelio.$id n'est pas un nom"
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
    for size in 16 22 24 32 48 64 128 256; do
        [[ -f $root/usr/share/icons/hicolor/${size}x${size}/apps/org.kavelio.$id.png ]] ||
            fail "icône $size px de $id"
    done
    [[ -f $root/usr/share/icons/hicolor/scalable/apps/org.kavelio.$id.svg ]] || fail "icône SVG de $id"
done
grep -q "^MimeType=application/x-kavelio-questionnaire;" \
    "$root/usr/share/applications/org.kavelio.Kavelio.desktop" || fail "type de fichier de Kavelio"

xmllint --noout "$root/usr/share/mime/packages/org.kavelio.Kavelio.xml"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml > "$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log"; fail "appstreamcli"; }

lintian --tag-display-limit 0 "$deb" > "$scratch/lintian.log" 2>&1 || true
if grep -q '^E: ' "$scratch/lintian.log"; then
    cat "$scratch/lintian.log"
    fail "lintian signale des erreurs"
fi
echo "Paquet conforme : $(basename "$deb")"
