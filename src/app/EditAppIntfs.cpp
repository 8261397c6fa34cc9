/*
 * Holds the factory and the five active references, all empty until something sets them.
 */
#include "app/EditAppIntfs.h"

std::shared_ptr<IDocumentFactory> DocumentFactory;
std::shared_ptr<IDocument> ActiveDocument;
std::shared_ptr<IEditTarget> ActiveEditTarget;
std::shared_ptr<IFileTarget> ActiveFileTarget;
std::shared_ptr<ISearchTarget> ActiveSearchTarget;
std::shared_ptr<IMacroTarget> ActiveMacroTarget;
