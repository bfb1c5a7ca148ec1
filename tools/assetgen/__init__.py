"""The asset generator: turns the sources under assets/ into the build tree's
asset folder. See docs/asset-pipeline.md."""
