#!/usr/bin/env bash
# Completes a few padcraft-cli command lines with the completion script as bash would, and
# compares what it offers.
set -uo pipefail
source /usr/share/bash-completion/bash_completion
source "$1"
status=0
expect() {
    local want=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _padcraft_cli
    if [[ "${COMPREPLY[*]}" != "$want" ]]; then
        echo "'${COMP_WORDS[*]}' offers '${COMPREPLY[*]}', not '$want'" >&2
        status=1
    fi
}
expect "show sheet" padcraft-cli s
expect "--format" padcraft-cli sheet --f
expect "pdf html csv" padcraft-cli sheet --format ""
expect "import search history export backup" padcraft-cli library ""
expect "--help --help-all --in --out" padcraft-cli --out 1 monitor --
expect "NV-2400 KQ-117M" padcraft-cli library history --model ""
exit $status
