// SPDX-License-Identifier: MIT
// The page's elements as the desktop's modules make and place them.

// An element of the page, of the given class when there is one.
export function make(tag, className) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  return element;
}

export function place(element, box) {
  Object.assign(element.style, {
    left: `${box.left}px`,
    top: `${box.top}px`,
    width: `${box.width}px`,
    height: `${box.height}px`,
  });
}
