# Shell functions of the directory bookmark; load them into the shell with
#   . murda.sh
#
# MURDA [d:][path]   changes the shell's directory to path (a program cannot
#                    change its parent's directory: MURDA hands the checked,
#                    absolute directory back through the file $MURDA_CD_FILE);
#                    with no path it writes NOWDIR.BAT.
# NOWDIR             reads NOWDIR.BAT in the current directory as data (it is
#                    never run) and exports NOWDIR.

MURDA() {
    _murda_file=$(mktemp "${TMPDIR:-/tmp}/murda.XXXXXX") || return 1
    MURDA_CD_FILE=$_murda_file command MURDA "$@"
    _murda_status=$?
    _murda_dir=
    if [ "$_murda_status" -eq 0 ] && [ -s "$_murda_file" ]; then
        IFS= read -r _murda_dir < "$_murda_file"
    fi
    rm -f -- "$_murda_file"
    if [ -n "$_murda_dir" ]; then
        CDPATH= cd -P -- "$_murda_dir" || _murda_status=$?
    fi
    unset _murda_file _murda_dir
    return "$_murda_status"
}

NOWDIR() {
    if [ ! -f NOWDIR.BAT ]; then
        echo "NOWDIR: no NOWDIR.BAT in this directory" >&2
        return 1
    fi
    _nowdir_line=
    IFS= read -r _nowdir_line < NOWDIR.BAT || [ -n "$_nowdir_line" ] || {
        echo "NOWDIR: NOWDIR.BAT is empty" >&2
        return 1
    }
    _nowdir_cr=$(printf '\r')
    _nowdir_line=${_nowdir_line%"$_nowdir_cr"}
    case $_nowdir_line in
        "SET NOWDIR="*)
            NOWDIR=${_nowdir_line#"SET NOWDIR="}
            export NOWDIR
            unset _nowdir_line _nowdir_cr
            ;;
        *)
            echo "NOWDIR: NOWDIR.BAT does not set NOWDIR" >&2
            unset _nowdir_line _nowdir_cr
            return 1
            ;;
    esac
}
