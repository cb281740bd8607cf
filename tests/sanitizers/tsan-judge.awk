# Reads ThreadSanitizer report files and exits 1 when any report is one of ours to mend.
#
# Left to the test command's rerun rule instead:
# - "signal-unsafe call inside of a signal" and "thread leak": a program that hung or crashed
#   (libjack's close race) ends in QtTest's fatal-signal handler, which formats its message
#   there, and may leave JACK's client threads behind;
# - a data race whose two accesses both begin inside Qt's own unnamed code: Qt's event queue and
#   its helper threads (QFileDialog's file-info thread) shift their memory under locks inside
#   libQt5Core that ThreadSanitizer cannot see, and Debian's stripped Qt leaves those functions
#   without a name a suppression could match. A race on our data has a frame of ours, or a
#   named Qt function, at the top of at least one access.
function judge() {
    if (!inReport)
        return
    if (title ~ /signal-unsafe call inside of a signal|thread leak/)
        return
    if (title ~ /data race/ && accesses == 2 && insideQt == 2)
        return
    ours = 1
}
/^WARNING: ThreadSanitizer:/ {
    judge()
    inReport = 1; title = $0; accesses = 0; insideQt = 0; wantFrame = 0
    next
}
/^  (Previous )?(atomic )?(Atomic )?(read|write|Read|Write) of size/ {
    accesses++; wantFrame = 1
    next
}
wantFrame && /^    #[0-9]+ / {
    if ($0 ~ /libtsan\.so/)
        next # the interceptor (memmove, memcpy) the access went through
    if ($0 ~ /<null> <null> \(libQt5Core\.so/)
        insideQt++
    wantFrame = 0
}
END {
    judge()
    exit ours
}
