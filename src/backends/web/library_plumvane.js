// The wasm's calls into the page. Each forwards to the page's handlers on Module (page/plumvane.js),
// so this file stays a thin seam and the page code stays plain JavaScript.
mergeInto(LibraryManager.library, {
  pv_js_draw: function (commands, count, texts, textBytes) {
    Module.pvDraw(HEAPF32.subarray(commands >> 2, (commands >> 2) + count), HEAPU8, texts, textBytes);
  },
  pv_js_define: function (kind, id, name, bytes) {
    Module.pvDefine(kind, id, UTF8ToString(name, bytes));
  },
  pv_js_audio: function (op, name, bytes, volume) {
    Module.pvAudio(op, bytes > 0 ? UTF8ToString(name, bytes) : '', volume);
  },
  pv_js_storage_changed: function (failed) {
    Module.pvStorageChanged(failed !== 0);
  },
});
