#!/usr/bin/env bash
# The commands that read the toolbar lists or show a dialog: font span, colour code and
# link, through brelto-cli's --field, --answer and --cancel-dialog.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect COMMAND INPUT SELECT WANT [ARGS...]: standard output must be WANT, exit 0.
expect() {
    local command=$1 input=$2 select=$3 want=$4
    shift 4
    local got
    got=$(printf "$input" | "$cli" "$command" --select "$select" "$@" 2>"$tmp/err" && echo x)
    got=${got%x}
    want=$(printf "$want"; echo x)
    want=${want%x}
    if [[ "$got" != "$want" ]]; then
        echo "FAIL: $command $* on '$input': got '$got', want '$want' ($(cat "$tmp/err"))"
        fails=$((fails + 1))
    fi
}

# expect_messages WANT COMMAND ARGS...: the text stays as it was, and standard error
# holds exactly WANT (one message a line).
expect_messages() {
    local want=$1
    shift
    local got err
    got=$(printf 'a word b' | "$cli" "$@" 2>"$tmp/err")
    err=$(cat "$tmp/err")
    if [[ "$got" != 'a word b' || "$err" != "$(printf "$want")" ]]; then
        echo "FAIL: $*: got '$got', messages '$err', want '$want'"
        fails=$((fails + 1))
    fi
}

# Font span: the start-up lists (Arial, black, no size), then each list given.
expect font 'hello' 0,5 '<span style=" font-family:Arial; color:#000000;">hello </span>'
expect font 'hello' 0,5 '<span style=" font-family:Arial; font-size:12px; color:#FF0000;">hello </span>' \
    --field EditSize=12 --field ComboColor=#ff0000
expect font 'hello' 0,5 '<span style="">hello </span>' --field ComboFont1= --field ComboColor=
expect font 'a   b' 1,3 'a<span style=" font-family:DejaVu Sans; color:#000000;"> </span>   b' \
    --field 'ComboFont1=DejaVu Sans'

# Colour code in front of the selection; Cancel changes nothing.
expect color 'a word' 2,4 'a #00FF80word' --field Color=#00ff80
expect color 'a word' 2,4 'a #000000word'
expect color 'a word' 2,4 'a word' --cancel-dialog

# Links, guessed from the selection.
expect link 'see www.x.de now' 4,8 'see <a  href="http://www.x.de" target="_blank">www.x.de</a> now'
expect link 'me@x.de' 0,7 '<a href="mailto:me@x.de">me@x.de</a>'
expect link '#top' 0,4 '<a  href="#Chapter1">#top</a>\n<a id="Chapter1" name="Chapter1">[place this link anywhere in your page]</a>\n'
expect link 'word' 0,4 '<a title="Go" href="page.htm">Next</a>' \
    --field RadioButton4=1 --field EditName=page.htm --field EditColor=Next --field EditMyTitle=Go
expect link 'x' 1 'x<a  href="#sec">This is an anchor:</a>\n<a id="sec" name="sec">[place this link anywhere in your page]</a>\n' \
    --field RadioButton3=1 --field EditName=#sec --field EditMyTitle=
expect link 'x' 1 'x<a  href="#wwwsec">Dies ist der interner Link:</a>\n<a id="wwwsec" name="wwwsec">[plazieren Sie diesen Anchor irgendwo auf Ihrer Seite]</a>\n' \
    --lang de --field RadioButton3=1 --field EditName=#wwwsec --field EditMyTitle=
expect link 'word' 0,4 'word' --cancel-dialog

# Incomplete input: the dialog's messages, nothing inserted.
expect_messages 'Enter a URL pls!\nEnter a description pls.' link --select 0
expect_messages 'Enter a valid email please.' link --select 2,4 --field RadioButton2=1
expect_messages 'Bitte geben Sie eine gültige Emailadresse ein.' link --lang de --select 2,4 \
    --field RadioButton2=1
expect_messages 'It seems you have entered an external Url for an internal anchor. Continue anyway?' \
    link --select 2,4 --field RadioButton3=1 --field EditName=www.x.de --answer no

# The question left without an answer: exit 3, nothing written.
printf 'a word b' | "$cli" link --select 2,4 --field RadioButton3=1 --field EditName=www.x.de \
    >"$tmp/out" 2>/dev/null
rc=$?
[[ $rc -eq 3 && ! -s "$tmp/out" ]] || { echo "FAIL: unanswered: exit $rc"; fails=$((fails + 1)); }

# Values that fit no field: exit 2, nothing written.
for args in "font --field ComboColor=red" "color --field Color=#12345" \
    "link --field RadioButton1=0" "link --field RadioButton2=1 --field ComboBox1=_top" \
    "bold --field Color=#FF0000"; do
    # shellcheck disable=SC2086
    printf 'abc' | "$cli" $args >"$tmp/out" 2>"$tmp/err"
    rc=$?
    if [[ $rc -ne 2 || -s "$tmp/out" || ! -s "$tmp/err" ]]; then
        echo "FAIL: $args: exit $rc, out '$(cat "$tmp/out")'"
        fails=$((fails + 1))
    fi
done

if [[ $fails -ne 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "markup dialogs: all passed"
