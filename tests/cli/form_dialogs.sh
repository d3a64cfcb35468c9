#!/usr/bin/env bash
# The form, input and object commands through brelto-cli: their dialogs' fields and
# buttons, the input type kept along a --then chain, and values that fit no control.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One case a line: INPUT|SELECT|WANT|ARGS. WANT and INPUT go through printf (\n is a
# line end); ARGS are split at blanks (a value with blanks has none here).
# The opening of a form: METHOD ENCTYPE SCRIPT (with \n kept for printf).
opening() {
    echo -n '\n<form name="MyForm" action="mailto:name@example.com" method="'"$1"'" enctype="'"$2"'" '"$3"'>\n<br />My New Form \n<br />\n'
}
text_input='<input name="MyInput" type="text" size="50" maxlength="50" value="Enter text" />\n'
buttons='<br /><input type="submit" value=" Submit " />\n<input type="reset" value=" Reset " />\n</form>\n'
urlenc=application/x-www-form-urlencoded
default_form=$(opening get $urlenc '')$text_input$buttons
upload_form=$(opening post multipart/form-data '')$text_input'<input name="Upload" type="file" size="50" maxlength="100000" accept="text/*" />\n'$buttons
script_form=$(opening get $urlenc '  onsubmit="go(&quot;x&quot;)"')'</form>\n'
options='<option value="Option1">This is Caption1</option>\n<option value="Option2">This is Caption2</option>\n<option value="Option3">This is Caption3</option>\n</select>\n'
object='\n<object width="300" height="300">\n</object>\n'
java='\n<object codetype="application/java-vm" classid="java:myJava.class" width="200" height="100">\n<applet code="myJava.class" width="200" height="100" alt="Java-Applet">\n</applet>\n</object>\n'
data='\n<object data="MyFile.txt" type="text/html" width="300" height="300" border="1" usemap="">\n<param name="src" value="MyFile.txt">\n<param name="n" value="v">\n</object>\n'

cases=(
    "a word b|2,4|a ${default_form}word b|"
    "a \n b|1,3|a${default_form} \n b|"
    "a word b|2,4|a word b|--cancel-dialog"
    "x|0|${upload_form}x|--field CheckUpload=true --lang de"
    "x|0|${script_form}x|--field EditSubmit=go(\"x\") --field CheckInput=false --field CheckSubmit=0 --field CheckReset=false"
)
input_cases=(
    "inputbox|a word|2,4|a <br />Enter text:<br /><input name=\"input1\" type=\"text\" size=\"50\" maxlength=\"50\" value=\"Default text\" />\nword|"
    "input-text|x|0|<br />Enter text:<br /><input name=\"input1\" type=\"text\" size=\"50\" maxlength=\"50\" value=\"a&quot;b\" />\nx|--field EditValue=a\"b"
    "input-password|x|1|x<br />Enter password:<br /><input name=\"password1\" type=\"password\" size=\"20\" maxlength=\"50\" />\n|--field EditSize=20"
    "input-upload|x|0|<br />File:<br /><input name=\"file1\" type=\"file\" size=\"50\" value=\"\" />\nx|"
    "input-hidden|x|0|<br /><input name=\"h\" type=\"hidden\" value=\"Default text\" />\nx|--field EditName=h"
    "radiobutton|x|0|<br /><input name=\"radiobutton1\" type=\"radio\" value=\"a&quot;b\" />a\"b<br />\nx|--field EditValue=a\"b"
    "checkbox|x|0|<br /><input name=\"checkbox1\" type=\"checkbox\" value=\"Default text\" />Default text<br />\nx|"
    "textarea|x|0|<br /><textarea name=\"textarea1\" cols=\"abc\" rows=\"5\" wrap=\"hard\">Default text</textarea><br />\nx|--field EditSize=abc"
    "button|x|0|<br /><button name=\"button1\" type=\"button\" value=\"Default text\" onclick=\"alert('Use JavaScript');\">\n<img src=\"b.png\"  alt=\"Default text\"><br />\n</button><br />\nx|--field EditImage=b.png"
    "inputbox|x|0|x|--field ComboBoxType=week"
    "inputbox|x|0|x|--cancel-dialog"
    "selectbox|a word|2,4|a <select name=\"Selectbox1\" size=\"3\" onchange=\"alert(this.form.Selectbox1.options[this.form.Selectbox1.selectedIndex].value)\">\n${options}word|"
    "dropdown-list|x|1|x<select name=\"Dropbox1\" size=\"1\" onchange=\"alert(this.form.Dropbox1.options[this.form.Dropbox1.selectedIndex].value)\">\n${options}|"
    # The type and NotInput carry along a chain: Checkbox after Button keeps the button
    # element, and the value typed before Cancel, as the window keeps it; the menu entry
    # after Textarea opens with the text area.
    "button|x|0|<br /><button name=\"button1\" type=\"button\" value=\"q\" onclick=\"alert('Use JavaScript');\">\n<img src=\"\"  alt=\"q\"><br />\n</button><br />\nx|--field EditValue=q --cancel-dialog --then checkbox --field ComboBoxType=#3"
    "textarea|x|0|<br /><textarea name=\"textarea1\" cols=\"50\" rows=\"5\" wrap=\"hard\">Default text</textarea><br />\nx|--cancel-dialog --then inputbox"
    "input-text|x|0|<br /><input name=\"button1\" type=\"button\" value=\"Default text\" onclick=\"alert('Use JavaScript');\" />\nx|--field ComboBoxType=#3"
    "object|a word|2,4|a ${object}word|"
    "object|x|0|${java}x|--field EditWidth=200 --field EditHeight=100 --field ComboBox1=#2"
    "object|x|0|${data}x|--field ComboBox1=Data --field ComboBox2=text/html --field EditBorder=1 --field EditMap= --field EditPName=n --field EditPValue=v --click ButtonAdd"
    "object|x|0|\n<object classid=\"a\" width=\"300\" height=\"300\">\n</object>\nx|--field ComboBox1=#3 --field EditName= --click Button1 --field EditClass=a"
    "object|x|0|x|--cancel-dialog"
    "object|x|0|\n<object width=\"120\" height=\"300\">\n</object>\nx|--field EditWidth=120 --field ComboBox1=#2 --cancel-dialog --then object"
)

check() {
    local command=$1 input=$2 select=$3 want=$4 args=$5
    local got
    # shellcheck disable=SC2086
    got=$(printf "$input" | "$cli" "$command" --select "$select" $args 2>"$tmp/err" && echo x)
    got=${got%x}
    want=$(printf "$want"; echo x)
    want=${want%x}
    if [[ "$got" != "$want" ]]; then
        echo "FAIL: $command $args on '$input': got '$got', want '$want' ($(cat "$tmp/err"))"
        fails=$((fails + 1))
    fi
}

for c in "${cases[@]}"; do
    IFS='|' read -r input select want args <<<"$c"
    check form "$input" "$select" "$want" "$args"
done
for c in "${input_cases[@]}"; do
    IFS='|' read -r command input select want args <<<"$c"
    check "$command" "$input" "$select" "$want" "$args"
done

# Values that fit no control, names no dialog of the command has: exit 2, nothing written.
for args in "form --field CheckUpload=maybe" "form --field Method=#3" \
    "inputbox --field ComboBoxType=#11" "input-text --field Nothing=1" \
    "object --field ComboBox1=Flashy" "object --field ComboBox2=#53" \
    "object --field EditMap=#m" "object --click ButtonAdd=1" "object --click Nope" \
    "selectbox --field EditName=x" "form --field TFormObject.EditName=x"; do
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
echo "form dialogs: all passed"
