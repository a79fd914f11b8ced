# Every symbol that the program asks for by name, and the icon of the bootstrap-icons package that draws it.
set(symbols
    bold                                     type-bold
    checklist                                list-check
    checkmark                                check-lg
    checkmark.square.fill                    check-square-fill
    chevron.down                             chevron-down
    chevron.left                             chevron-left
    chevron.left.forwardslash.chevron.right  code-slash
    chevron.right                            chevron-right
    chevron.up                               chevron-up
    chevron.up.chevron.down                  chevron-expand
    curlybraces                              braces
    desktopcomputer                          display
    doc                                      file-earmark
    doc.text                                 file-earmark-text
    doc.zipper                               file-earmark-zip
    ellipsis.circle                          three-dots
    exclamationmark.triangle                 exclamation-triangle
    externaldrive                            hdd
    eye                                      eye
    eye.slash                                eye-slash
    folder                                   folder2
    folder.badge.plus                        folder-plus
    gearshape                                gear
    info.circle                              info-circle
    italic                                   type-italic
    keyboard                                 keyboard
    link                                     link-45deg
    list.bullet                              list-ul
    list.number                              list-ol
    lock                                     lock
    lock.fill                                lock-fill
    lock.open                                unlock
    lock.rectangle.stack                     safe2
    magnifyingglass                          search
    menubar.rectangle                        window
    moon                                     moon
    note.text                                card-text
    paperclip                                paperclip
    pause.fill                               pause-fill
    pencil                                   pencil
    pin                                      pin-angle
    pin.fill                                 pin-angle-fill
    play.fill                                play-fill
    plus                                     plus-lg
    questionmark.circle                      question-circle
    questionmark.circle.fill                 question-circle-fill
    rectangle.on.rectangle                   easel2
    speaker.slash.fill                       volume-mute-fill
    speaker.wave.2.fill                      volume-up-fill
    square                                   square
    square.and.pencil                        pencil-square
    square.grid.2x2                          grid
    strikethrough                            type-strikethrough
    sun.max                                  sun
    tablecells                               table
    text.quote                               blockquote-left
    textformat.size                          type
    touchid                                  fingerprint
    trash                                    trash3
    tray.and.arrow.down                      inbox
    xmark.circle.fill                        x-circle-fill
)

find_path(BOOTSTRAP_ICONS lock-fill.svg PATHS /usr/share/bootstrap-icons/svg REQUIRED)

while(symbols)
    list(POP_FRONT symbols name icon)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/symbols/${name}.svg)
    configure_file(${BOOTSTRAP_ICONS}/${icon}.svg ${file} COPYONLY)
    list(APPEND symbol_files ${file})
endwhile()
qt_add_resources(wrenly_widgets symbols PREFIX / BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${symbol_files})
