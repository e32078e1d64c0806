// JavaScript that the page's wasm links in (--js-library).
mergeInto(LibraryManager.library, {
  // SDL's Web Audio code calls these two helpers of emscripten's without declaring them; a call
  // to this empty function at start-up makes the linker keep them.
  gunsim_keep_sdl_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  gunsim_keep_sdl_audio_helpers: function () {},
});
