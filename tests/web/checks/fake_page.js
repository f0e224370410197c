// The little of a page the browser checks need when they run in Node: a localStorage that keeps items in
// memory, and can be told to refuse writes as a full store does (window.localStorage.refuse = true).
if (typeof window === "undefined") {
  var chromaringItems = new Map();
  globalThis.window = {
    localStorage: {
      refuse: false,
      get length() { return chromaringItems.size; },
      key: function (i) { return Array.from(chromaringItems.keys())[i] ?? null; },
      getItem: function (k) { return chromaringItems.has(k) ? chromaringItems.get(k) : null; },
      setItem: function (k, v) {
        if (this.refuse) throw new Error("QuotaExceededError: the store is full");
        chromaringItems.set(String(k), String(v));
      },
      removeItem: function (k) { chromaringItems.delete(k); },
      clear: function () { chromaringItems.clear(); }
    }
  };
}
