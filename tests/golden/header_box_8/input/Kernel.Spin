' header_box: the header box for a program name of 8 characters.
' <<KERNEL FOR LCC>>
' <<INSERT HEADER>>
' a placeholder box
' <<END>>
PUB Main
