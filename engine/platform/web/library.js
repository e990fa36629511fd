// JavaScript library functions of the browser build that replace emscripten's own.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas at CSS size times this ratio. Phones of ratio 3 draw at most at 2
  // (Module.maxPixelRatio, set by the page): a third of the pixels to shade, no visible loss.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var most = Module['maxPixelRatio'] || ratio;
    return Math.min(ratio, most);
  },
});
