#!/bin/bash
# SPDX-License-Identifier: MIT
# What a blind user hears: Orca itself, with its default settings in a German
# locale, reads the window while the keyboard drives it. Each step's speech
# is taken from Orca's debug log, between one key and the next.
source "$(dirname "$0")/lib.sh"

# Orca, its speech server and the locale in a home of their own.
export HOME=$(mktemp -d)
trap 'kill_started; rm -rf "$HOME"' EXIT
export LANG=de_DE.UTF-8 LANGUAGE=de LOCPATH="$HOME/locale"
unset LC_ALL LC_MESSAGES
# Debian ships the locale's source, not the locale itself: compiled here, so
# that Orca's role names and the speech server's setlocale() are German too.
mkdir -p "$LOCPATH"
localedef -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" 2>/dev/null
[[ -e "$LOCPATH/de_DE.UTF-8/LC_CTYPE" ]] || { fail "German locale" "compiled" "localedef failed"; summary; exit 1; }

# No sound device here: sound goes nowhere.
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
# A speech module that writes each message on a line of its own, after its
# language, to a file: what reaches the speech server, and in which language.
SPOKEN="$E2E_OUT/spoken.txt"
: >"$SPOKEN"
speechd="$HOME/speechd"
mkdir -p "$speechd/modules"
cat >"$speechd/say" <<'EOF'
#!/bin/sh
printf '%s %s\n' "$1" "$(printf '%s' "$2" | tr '\n' ' ')" >>"$SPOKEN"
EOF
chmod +x "$speechd/say"
export SPOKEN
cat >"$speechd/speechd.conf" <<EOF
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
AudioOutputMethod "alsa"
LogDir "$E2E_OUT"
EOF
cat >"$speechd/modules/file.conf" <<EOF
GenericExecuteSynth "'$speechd/say' \\'\$LANGUAGE\\' \\'\$DATA\\'"
# Each message whole, not cut at its lines and stops.
GenericMaxChunkLength 100000
GenericDelimiters ""
GenericLanguage "de" "de" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "de" "MALE1" "de"
AddVoice "en" "MALE1" "en"
EOF
speech-dispatcher -s -t 0 -C "$speechd" >"$E2E_OUT/speechd.out" 2>&1 &
SPEECHD=$!
E2E_PIDS+=($SPEECHD)
disown $SPEECHD
# Its start takes long on a busy machine; one that ends has failed at once.
wait_until 60 eval '[[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]] || exited $SPEECHD'
[[ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]] ||
    { fail "speech server" "its socket" "none$(exited $SPEECHD && echo ", it ended")"; summary; exit 1; }

ORCA_LOG="$E2E_OUT/orca-debug.log"
rm -f "$ORCA_LOG"
# Orca writes its log in blocks; this test reads it as it grows.
mkdir -p "$XDG_DATA_HOME/orca"
printf 'import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n' \
    >"$XDG_DATA_HOME/orca/orca-customizations.py"
# Orca runs once per user, counting its instances with pgrep; this one has
# a display and a bus of its own, so only the instances on this display count.
mkdir -p "$HOME/bin"
cat >"$HOME/bin/pgrep" <<'EOF'
#!/bin/sh
for pid in $(/usr/bin/pgrep "$@"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" && echo "$pid"
done
exit 0
EOF
chmod +x "$HOME/bin/pgrep"
PATH="$HOME/bin:$PATH" orca --debug-file="$ORCA_LOG" >"$E2E_OUT/orca.out" 2>&1 &
ORCA=$!
E2E_PIDS+=($ORCA)
disown $ORCA

# What Orca said after line MARK of its debug log, one message a line. A
# message may run over several lines; it ends where its voice begins ("' {"
# in Orca 43 and 48, "'{" in Orca 51, which then breaks the voice over lines
# of its own).
spoken_since() {
    tail -n +"$(($1 + 1))" "$ORCA_LOG" 2>/dev/null | awk '
        function put(t) { sub(/'"'"' *\{.*$/, "", t); print t; open_ = 0 }
        open_ { line = $0; sub(/^ +/, "", line); text = text " " line
                if ($0 ~ /'"'"' *\{/) put(text); next }
        /^[0-9:.]+ - SPEECH OUTPUT: '"'"'/ { text = $0; sub(/^[^'"'"']*'"'"'/, "", text)
                if ($0 ~ /'"'"' *\{/) put(text); else open_ = 1 }'
}
# said_all MARK WORDS: every ';'-separated part of WORDS was said since MARK.
said_all() {
    local said part
    said=$(spoken_since "$1" | tr '\n' ' ')
    IFS=';' read -ra parts <<<"$2"
    for part in "${parts[@]}"; do
        [[ -z $part || $said == *"$part"* ]] || return 1
    done
}
log_lines() { wc -l <"$ORCA_LOG" 2>/dev/null || echo 0; }
# Orca is done with a step once its log has stood still for a moment.
settle() {
    local last now quiet=0 deadline=$((SECONDS + 10))
    last=$(log_lines)
    while ((quiet < 10 && SECONDS < deadline)); do
        sleep 0.05
        now=$(log_lines)
        if ((now == last)); then quiet=$((quiet + 1)); else quiet=0; last=$now; fi
    done
}

TRANSCRIPT="$E2E_OUT/transcript.txt"
: >"$TRANSCRIPT"
# step NAME KEY WORDS [NOT]: presses KEY ("-" for none), waits until Orca
# has spoken every part of WORDS and fallen quiet, then checks that the
# step's speech, its messages joined by " | ", does not match the extended
# regular expression NOT. STEP_MARK, where set, is the log line to count from.
step() {
    local name=$1 key=$2 words=$3 not=${4:-} mark said
    mark=${STEP_MARK:-$(log_lines)}
    [[ $key == - ]] || xdotool key --clearmodifiers "$key"
    wait_until 10 said_all "$mark" "$words"
    settle
    said=$(spoken_since "$mark" | paste -sd '|' | sed 's/|/ | /g')
    printf '%s\t%s\t%s\n' "$name" "$key" "$said" >>"$TRANSCRIPT"
    if ! said_all "$mark" "$words"; then
        fail "$name ($key)" "speech with: $words" "$said"
    elif [[ -n $not && " $said " =~ $not ]]; then
        fail "$name ($key)" "speech without: $not" "$said"
    else
        pass "$name ($key): $said"
    fi
}

spoke() { [[ -n "$(spoken_since 0)" ]]; }
wait_until 30 spoke ||
    { fail "Orca starts" "its greeting" "$(tail -3 "$E2E_OUT/orca.out")"; summary; exit 1; }
settle

# Orca turns the program's accessibility on, as on a user's desktop. It may
# speak the window's title before the window is seen mapped here: the first
# step counts from the start.
mark=$(log_lines)
start_program
wait_window "$PID" || { fail "program window" "mapped" "none"; summary; exit 1; }

TASK="Problemstellung: Addiere die natürlichen Zahlen n = 1 bis 10 mittels Iteration."
STEP_MARK=$mark step "window opens" - "$TITLE;$TASK;Beschreibung:;For-Schleife" 'Problemstellung.*Problemstellung'
# What Orca finds by role on the bus: the banner a heading, the groups forms.
check "the banner is a heading" 1 "$(atspi find "$PID" role=heading name="$TITLE" | wc -l)"
check "the loop groups are forms" "For-Schleife Repeat-Schleife While-Schleife" \
    "$(atspi find "$PID" role=form | cut -f3 | paste -sd' ')"

# The tab cycle, as NAME;GROUP of each control in order.
CYCLE=()
for g in For Repeat While; do
    CYCLE+=("Beschreibung:;$g-Schleife" "Quellcode:;$g-Schleife" "Berechnen;$g-Schleife" "Summe:;$g-Schleife")
done
CYCLE+=("Abbrechen" "Information" "Schließen")
n=${#CYCLE[@]}
for ((i = 1; i <= n; i++)); do
    step "forward to ${CYCLE[i % n]//;/ in }" Tab "${CYCLE[i % n]}"
done
for ((i = n - 1; i >= 0; i--)); do
    step "back to ${CYCLE[i]//;/ in }" shift+Tab "${CYCLE[i]}"
done

# Each loop computed, and its result read on the way past. A lone "5" is
# the sum cut short.
LONE5='[ |]5[ |]'
for g in For Repeat While; do
    step "to the source memo" Tab "Quellcode:;$g-Schleife"
    step "to Berechnen" Tab "Berechnen;$g-Schleife"
    step "Berechnen in $g-Schleife" space "Summe: 55"
    step "to the result" Tab "Summe:;$g-Schleife;55" "$LONE5"
    [[ $g == While ]] || step "to the next group" Tab "Beschreibung:;Schleife"
done
step "Abbrechen clears" alt+a "Summe: leer"
step "Information opens the message" alt+i "Informationen;Demonstrationsprogramm;OK" \
    'Demonstrationsprogramm.*Demonstrationsprogramm'
step "Enter closes it" Return "Summe:;While-Schleife"
step "back to Berechnen" shift+Tab "Berechnen;While-Schleife"
step "Berechnen in While-Schleife" space "Summe: 55"
step "Esc clears" Escape "Summe: leer"

xdotool key --clearmodifiers alt+s
wait_exit "$PID"
check "Alt+S ends the program" 0 "$STATUS"

kill_own -TERM "$ORCA" "$SPEECHD"
wait_until 5 exited "$ORCA"

echo "--- what Orca said (step, key, speech):"
cat "$TRANSCRIPT"
check "every message in German" de "$(cut -d' ' -f1 "$SPOKEN" | sort -u | paste -sd' ')"
summary
