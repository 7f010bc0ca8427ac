// The services the C++ front end asks of the page (PageServices.h), each
// handed to the page's code in page.js.
mergeInto(LibraryManager.library, {
  web_set_caption: function (caption) { Rotate3dPage.setCaption(UTF8ToString(caption)); },
  web_blit: function (bytes, width, height, x, y, w, h) { Rotate3dPage.blit(bytes, width, height, x, y, w, h); },
  web_track_bar_position: function () { return Rotate3dPage.trackBarPosition(); },
  web_confine_pointer: function (left, top, right, bottom) { Rotate3dPage.confine(left, top, right, bottom); },
  web_free_pointer: function () { Rotate3dPage.free(); },
  web_hold_mouse_capture: function (hold) { Rotate3dPage.holdCapture(hold !== 0); },
  web_show_error_box: function (title, text) { Rotate3dPage.showErrorBox(UTF8ToString(title), UTF8ToString(text)); },
  web_describe_picture: function (description) { Rotate3dPage.describePicture(UTF8ToString(description)); },
  web_measure_font: function (height) { return Rotate3dPage.measureFont(height); },
  web_lower_case__deps: ['malloc'],
  web_lower_case: function (text, length) {
    const lowered = UTF8ToString(text, length).toLowerCase();
    const size = lengthBytesUTF8(lowered) + 1;
    const copy = _malloc(size);
    stringToUTF8(lowered, copy, size);
    return copy;
  },
});
