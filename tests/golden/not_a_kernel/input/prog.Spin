' an older build
