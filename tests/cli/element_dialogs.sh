#!/usr/bin/env bash
# The image, frameset and inline-frame dialogs through brelto-cli: real pictures of
# every kind the dialog reads, the image map by slider, clicks and drags on the
# preview, pictures that do not load, and the frameset page replacing the document.
set -u
cli=$1
pics=$(cd "$2/pictures" && pwd)
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

# expect INPUT WANT COMMAND [ARGS...]: standard output must be WANT (printf escapes),
# exit 0.
expect() {
    local input=$1 want=$2
    shift 2
    local got rc
    got=$(printf '%s' "$input" | "$cli" "$@" 2>"$tmp/err" && echo x)
    rc=$?
    got=${got%x}
    want=$(printf "$want"; echo x)
    want=${want%x}
    [[ $rc -eq 0 && "$got" == "$want" ]] ||
        fail "$* on '$input': exit $rc, got '$got', want '$want' ($(cat "$tmp/err"))"
}

# expect_refused WANT_MESSAGE COMMAND [ARGS...]: the text 'x' stays as it was and
# WANT_MESSAGE is the only message. (--json: a decoder may write its own complaint to
# standard error, such as libpng about a truncated file.)
expect_refused() {
    local want=$1
    shift
    local got
    got=$(printf 'x' | "$cli" "$@" --json 2>/dev/null)
    [[ "$got" == *'"messages":["'"$want"'"]'* && "$got" == *'"modified":false'* &&
        "$got" == *'"text":"x"'* ]] || fail "$*: got '$got', want the message '$want'"
}

img() { # the plain element for FILE W H
    printf ' <img src="%s" alt="Comment" style="width:%spx; height:%spx; border: 0; float: left" title="Title" />' "$1" "$2" "$3"
}
map() { # the image map for FILE SHAPE COORDS, without its final line end
    printf ' <img src="%s"  border="0" alt="My Image" usemap="#MapName">\n<map name="MapName">\n <area shape="%s" coords="%s" href="http://www.example.com/" alt="Comment" title="Title"/></map>' "$1" "$2" "$3"
}

# Every decoder, chosen by the lower-cased extension; any other name is a bitmap.
cp "$pics/pic.png" "$tmp/UPPER.PNG"
cp "$pics/plain.bmp" "$tmp/bitmap.txt"
expect 'x' "$(img pic.png 3 2)x" image --field "Dateilong=$pics/pic.png"
expect 'x' "$(img photo.jpg 7 5)x" image --field "Dateilong=$pics/photo.jpg"
expect 'x' "$(img plain.bmp 2 6)x" image --field "Dateilong=$pics/plain.bmp"
expect 'x' "$(img anim.gif 5 4)x" image --field "Dateilong=$pics/anim.gif"
expect 'x' "$(img UPPER.PNG 3 2)x" image --field "Dateilong=$tmp/UPPER.PNG"
expect 'x' "$(img bitmap.txt 2 6)x" image --field "Dateilong=$tmp/bitmap.txt"
# A relative path is made absolute; the full path is used when asked for.
(cd "$pics" && printf 'a b' | "$cli" image --select 1,1 --field Dateilong=pic.png \
    --field CheckComplete=true) >"$tmp/out"
[[ "$(cat "$tmp/out")" == "a$(img "$pics/pic.png" 3 2)b" ]] || fail "CheckComplete: $(cat "$tmp/out")"
# A double quote typed into an attribute, or in a file name, cannot end the value.
cp "$pics/pic.png" "$tmp/a\"b.png"
expect 'x' "$(printf ' <img src="a&quot;b.png" alt="say &quot;hi&quot;" style="width:3px; height:2px; border: 0; float: left" title="T" />')x" \
    image --field "Dateilong=$tmp/a\"b.png" --field 'Alt=say "hi"' --field Title=T
# 10,000 characters go in as typed.
long=$(printf 'w%.0s' $(seq 10000))
out=$(printf 'x' | "$cli" image --field "Dateilong=$pics/pic.png" --field "Title=$long")
[[ "$out" == *"title=\"$long\" />x" ]] || fail "a 10,000-character title: ${#out} characters"

# Image maps on the 40 x 30 GIF. The slider: rect 5 gives 5,5,35,25; circle 5 the
# centre and 15 - 5.
m=(image --field "Dateilong=$pics/map.gif" --field CheckMap=true)
expect 'x' "$(map map.gif rect 5,5,35,25)\nx" "${m[@]}" --field TrackBar1=5
expect 'x' "$(map map.gif circle 20,15,10)\nx" "${m[@]}" --field ComboBox1=#1 --field TrackBar1=5
expect 'x' "$(map map.gif rect 5,5,35,25)\nx" "${m[@]}" --field TrackBar1=999 --field TrackBar1=5
# Manual mode: a circle dragged up and to the left keeps a positive radius.
expect 'x' "$(map map.gif circle 20,15,10)\nx" "${m[@]}" --field ComboBox1=circle \
    --field RadioButton1=true --click 'Image=30,25>10,5'
# A rectangle dragged past the picture's edges ends on them.
expect 'x' "$(map map.gif rect 2,3,39,0)\nx" "${m[@]}" --field RadioButton1=true \
    --click 'Image=2,3>400,-7'
# A polygon of three presses, two of them outside the picture.
expect 'x' "$(map map.gif poly 10,10,39,10,30,29)\nx" "${m[@]}" --field ComboBox1=#2 \
    --click Image=10,10 --click Image=50,10 --click Image=30,40
# Typed coordinates go in as typed, however large.
expect 'x' "$(map map.gif rect 99999999999999999999,-3,7,0)\nx" "${m[@]}" --field RadioButton1=true \
    --field Left=99999999999999999999 --field Top=-3 --field Right=7
# Clear empties the map: nothing to insert; so does a circle of radius 0.
expect 'x' 'x' "${m[@]}" --field TrackBar1=5 --click BitBtn2
expect 'x' 'x' "${m[@]}" --field ComboBox1=#1 --field TrackBar1=15
# Cancel inserts nothing.
expect 'x' 'x' image --field "Dateilong=$pics/pic.png" --cancel-dialog

# Pictures that do not load: the message, both path fields emptied, nothing inserted.
: >"$tmp/empty.png"
head -c 40 "$pics/pic.png" >"$tmp/truncated.png"
printf 'not a picture' >"$tmp/text.png"
cp "$pics/pic.png" "$tmp/png-named.gif"
mkfifo "$tmp/fifo.png"
# A bitmap header that claims 20000 x 20000 pixels.
printf 'BM\x36\xa0\xe1\x49\0\0\0\0\x36\0\0\0\x28\0\0\0\x20\x4e\0\0\x20\x4e\0\0\x01\0\x18\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$tmp/huge.bmp"
for bad in empty.png truncated.png text.png png-named.gif fifo.png huge.bmp missing.png .; do
    expect_refused 'Invalid image format' image --field "Dateilong=$tmp/$bad"
done
expect_refused 'Ungültiges Grafikformat' image --lang de --field "Dateilong=$tmp/empty.png"
# Nothing of an earlier picture stays behind a failed load: a name typed afterwards
# gets no size from it.
expect 'x' "$(img typed.png 0 0)x" image --field "Dateilong=$pics/pic.png" \
    --field "Dateilong=$tmp/empty.png" --field EditFileonly=typed.png
# Values that fit no control: exit 2, nothing written.
for args in "--field TrackBar1=5" "--field CheckMap=maybe" "--field CheckMap=true --field TrackBar1=x" \
    "--field CheckMap=true --click Image=1" "--field Nope=1" "--click BitBtn2"; do
    # shellcheck disable=SC2086
    out=$(printf 'x' | "$cli" image $args 2>/dev/null)
    rc=$?
    [[ $rc -eq 2 && -z "$out" ]] || fail "image $args: exit $rc, out '$out'"
done

# Frameset: the page becomes the document, untitled and modified.
page() { # LAYOUT-LINES NOFRAMES-TEXT
    printf '%s\n' '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Frameset//EN" "http://www.w3.org/TR/html4/frameset.dtd">' \
        '<html>' '<head>' '<title>Frame page</title>' '</head>'
    printf '%s\n' "$@"
    printf '%s' '</frameset></html>'
}
noframes=('<noframes>' '<body>' '<p>Will be displayed if browser is unabled to handle frames.</p>' '</body>' '</noframes>')
want=$(page '<frameset cols="50%,50%" frameborder="1" framespacing="1" border="1">' \
    '<frame src="Frame1.htm" name="Left" scrolling="auto" marginwidth="5" marginheight="5" frameborder="1" noresize>' \
    '<frame src="Frame2.htm" name="Right" scrolling="auto" marginwidth="5" marginheight="5" frameborder="1" noresize>' \
    "${noframes[@]}")
expect 'old text' "${want//%/%%}" frameset
want=$(page '<frameset rows="20%,80%" frameborder="0" framespacing="0" border="0">' \
    '<frame src="top.htm" name="Top" scrolling="no" marginwidth="0" marginheight="5" frameborder="0" >' \
    '<frameset cols="30%,70%">' \
    '<frame src="Frame2.htm" name="Left" scrolling="auto" marginwidth="5" marginheight="5" frameborder="0" noresize>' \
    '<frame src="Frame3.htm" name="Right" scrolling="auto" marginwidth="5" marginheight="5" frameborder="0" noresize>' \
    '</frameset>' "${noframes[@]}")
expect '' "${want//%/%%}" frameset --field Frames3=true --field Borders=false --field Noresize1=false \
    --field Scrolling1=#2 --field 'EditWidth1=  ' --field Source1=top.htm
json=$(printf 'x' | "$cli" frameset --json)
[[ "$json" == *'"messages":[]'* && "$json" == *'"modified":true'* && "$json" == *'"text":"<!DOCTYPE'* ]] ||
    fail "frameset --json: $json"
# A changed document is offered for saving first; Cancel keeps it, No replaces it.
json=$(printf 'a b' | "$cli" iframe --select 2,1 --field EditName=n --field EditSource=s.htm \
    --then frameset --answer cancel --json)
[[ "$json" == *'"text":"a <iframe src=\"s.htm\"'* && "$json" == *'"messages":["Save changes to: Untitled"]'* ]] ||
    fail "frameset after a change, Cancel: $json"
json=$(printf 'a b' | "$cli" iframe --then frameset --answer no --json)
[[ "$json" == *'"text":"<!DOCTYPE'* && "$json" == *'"modified":true'* ]] ||
    fail "frameset after a change, No: $json"
# Yes whose Save As is cancelled saved nothing: the document stays.
json=$(printf 'a b' | "$cli" iframe --then frameset --answer yes --json)
[[ "$json" == *'"text":"<iframe'* ]] || fail "frameset after a change, Yes, Save As cancelled: $json"
printf 'a b' | "$cli" iframe --then frameset >/dev/null 2>&1
[[ $? -eq 3 ]] || fail "frameset after a change without an answer: not exit 3"
expect 'keep' 'keep' frameset --cancel-dialog

# Inline frame: in front of the selected text, which stays.
expect 'a word b' 'a <iframe src="p&quot;1.htm" width="" height="50%%" name="My">\n<p>Your browser is unable to display inline frames:\nUse a simple link instead:<a href="p&quot;1.htm">My</a></p>\n</iframe>\nword b' \
    iframe --select 2,4 --field EditName=My --field EditBreite= --field EditHohe=50% \
    --field 'EditSource=p"1.htm'
expect 'a word b' 'a word b' iframe --select 2,4 --cancel-dialog

exit $((fails > 0))
